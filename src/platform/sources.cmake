list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ProgramFolder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstanceName.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NativePath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WaitCursor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppFonts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Display.cpp
)
list(APPEND ZORVIK_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MessageBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceMessageBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtTranslations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Launcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SaveDialog.cpp
)
list(APPEND ZORVIK_UI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/InputPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TapAndHold.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Hints.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceStyle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceScreen.cpp
)
list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Pictures.cpp
)
