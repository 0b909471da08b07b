list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UpdateGuard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateStop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsLayout.cpp
)
list(APPEND ZORVIK_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UpdateFileChooser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsDlg.cpp
)
