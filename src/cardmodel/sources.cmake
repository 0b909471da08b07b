# The filial card's model: its reads, entries, rubrics and scroll state,
# and the city service telephones.
list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CardData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardScroll.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CityServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OpenStatus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ContactShare.cpp
)
