list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Database.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CityDialling.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextFold.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionHardening.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DbStatus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DbWrite.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Statement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DirectorySchema.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DirectoryCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DirectorySwitch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DirectoryRanks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DirectoryWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocalEdits.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListOrder.cpp
)
list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MapModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MapWriter.cpp
)
list(APPEND ZORVIK_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MapReader.cpp)
