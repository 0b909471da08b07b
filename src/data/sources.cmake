list(APPEND ZORVIK_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Database.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionHardening.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DbStatus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DbWrite.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Statement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DirectorySchema.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DirectoryCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DirectoryRanks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DirectoryWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocalEdits.cpp
)
