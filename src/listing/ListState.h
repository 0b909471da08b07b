#pragma once

#include <QFlags>

// What the list shows, which decides its grid menu and its refreshes. The
// numbers are the handheld's grid modes.
enum class GridMode { History = -1, Favourites = 0, List = 1 };

// The keys a list can be sorted by, as the handheld's sort bits. The name is
// always in force, as the last key of every order.
enum class SortKey { Name = 1, Rating = 4, Address = 8, Metro = 16 };
Q_DECLARE_FLAGS(SortKeys, SortKey)
Q_DECLARE_OPERATORS_FOR_FLAGS(SortKeys)

// State of the list that is shown: the grid mode, whether ratings exist, the
// sort keys and the current filial. The list model holds the one the program
// uses.
struct CListState {
    GridMode m_gridMode = GridMode::List;
    int m_ratingAvailable = 0;
    SortKeys m_sortBits = SortKey::Name;
    int m_currentFilialId = -1;
};
