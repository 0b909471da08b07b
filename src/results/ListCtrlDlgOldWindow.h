#pragma once

#include "results/ListQuery.h"
#include "results/ListState.h"

class CPage;

// One entry of the list page's history: a list that was opened, with the
// page its Back returns to.
struct CListCtrlDlgOldWindow {
    CPage* returnPage = nullptr;
    CListQuery query; // base statement and list kind
    int ratingAvailable = 0;
    // Favourites and history keep their own menu and refreshes when the
    // list comes back from the history.
    int gridMode = CListState::kModeList;
};
