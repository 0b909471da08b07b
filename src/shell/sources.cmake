# The frame every page lives in: page base, page window, title and menu
# strips, menu bars, and the host and navigator the pages talk to.
list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MenuBars.cpp
)
list(APPEND ZORVIK_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PageWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TitleStrip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuStrip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScrolledSheet.cpp
)
