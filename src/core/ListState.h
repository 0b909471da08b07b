#pragma once

// State of the list that is shown: the grid mode (1 normal list, 0
// favourites, -1 history), whether ratings exist, the sort bits (1 name,
// 4 rating, 8 address, 16 metro), the current filial and the ShowRateAlways
// setting. The list model holds the one the program uses.
struct CListState {
    static constexpr int kModeList = 1;
    static constexpr int kModeFavourites = 0;
    static constexpr int kModeHistory = -1;
    static constexpr int kSortName = 1;
    static constexpr int kSortRating = 4;
    static constexpr int kSortAddress = 8;
    static constexpr int kSortMetro = 16;

    int m_gridMode = kModeList;
    int m_ratingAvailable = 0;
    int m_sortBits = kSortName;
    int m_currentFilialId = -1;
    int m_showRateAlways = 0;
};
