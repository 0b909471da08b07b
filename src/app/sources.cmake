# The composition root: the main window that knows every page, and start-up.
list(APPEND ZORVIK_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VMDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VMApp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp
)
