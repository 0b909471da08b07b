# Search and lists: criteria, the statements they become, the paged rows
# and their texts, the list model, favourites and history.
list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Favourites.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListQuery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListRows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListSource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListSql.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OneBoxQuery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QueryBuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RowTexts.cpp
)
