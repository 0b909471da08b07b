# The directory model shared by several features and by the tools.
list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SizeW.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GlobalSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MapService.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WorkTime.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HyphenWrap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardScroll.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardUrls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListQuery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListRows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RowTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CityServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Favourites.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QueryBuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateRunner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateFlow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateGuard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateStop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SampleUpdate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DbTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AbsentDirectory.cpp
)
list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MapStyle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MapRenderer.cpp
)
