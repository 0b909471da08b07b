# The program's settings and layout table, its command line, the map
# service it asks for pictures, and the missing-directory check at start.
list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AbsentDirectory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GlobalSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MapService.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SizeW.cpp
)
