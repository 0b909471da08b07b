# The database update: the update file, the guarded runner that applies it,
# the flow around it with its stop flag and texts.
list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UpdateFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateFlow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateGuard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateRunner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateStop.cpp
)
