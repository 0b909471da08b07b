list(APPEND ZORVIK_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RubrDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RubrTypeAhead.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StaticTreeCtrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZVRubrikaEdit.cpp
)
list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TreeNode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RubricTree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RubrHistory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TreeSheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RubrLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LetterIndex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RubrCompletion.cpp
)
