list(APPEND ZORVIK_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SearchDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SearchForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FieldSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZVEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZVColorEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZVKeyWordEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SearchEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TypeAheadCombo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZVComboBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ItemEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SearchComboBox.cpp
)
list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SearchLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TypeAhead.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeywordCompletion.cpp
)
