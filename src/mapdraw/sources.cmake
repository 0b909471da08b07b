# Drawing the street map of the local map file, with its style table.
list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MapRenderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MapStyle.cpp
)
