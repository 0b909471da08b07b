# The one search box: its results page, answering every keystroke.
list(APPEND ZORVIK_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/OneBoxLayout.cpp)
list(APPEND ZORVIK_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/OneBoxDlg.cpp)
