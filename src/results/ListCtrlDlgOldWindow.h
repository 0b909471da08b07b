#pragma once

#include "listing/ListQuery.h"
#include "listing/ListState.h"

class CPage;

// One entry of the list page's history: a list that was opened, with the
// page its Back returns to and the user's place in it.
struct CListCtrlDlgOldWindow {
    CPage* returnPage = nullptr;
    CListQuery query; // base statement and list kind
    int ratingAvailable = 0;
    // Favourites and history keep their own menu and refreshes when the
    // list comes back from the history.
    GridMode gridMode = GridMode::List;
    // Where the user was in this list when a card was opened from it: the
    // selected and the top row that coming back to it shows again.
    int returnSelected = 0;
    int returnTop = 0;
};
