list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UpdateFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateRunner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SampleUpdate.cpp
)
