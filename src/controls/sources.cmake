list(APPEND ZORVIK_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PictureResources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AccessibleParts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GrButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GrButtonSpin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GrButtonPhone.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BackspaceHook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScrollMapping.cpp
)
