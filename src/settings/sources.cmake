list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SettingsLayout.cpp
)
list(APPEND ZORVIK_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UpdateFileChooser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateFileDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsDlg.cpp
)
