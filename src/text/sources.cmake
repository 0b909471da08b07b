# The texts and formats several features share: hyphenating wrap, working
# hours, card links, what the program says of its database files, addresses
# and telephones in a country's form.
list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CardUrls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CityForms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DbTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HyphenWrap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WorkTime.cpp
)
