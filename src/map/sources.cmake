list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/StaticMapRequest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MapCoords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MapLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MapHeading.cpp
)
list(APPEND ZORVIK_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/HtmlView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/STHtmlDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GoogleSlider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GoogleMapDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MapCanvas.cpp
)
