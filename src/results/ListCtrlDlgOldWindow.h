#pragma once

#include "core/ListQuery.h"

class CPage;

// One entry of the list page's history: a list that was opened, with the
// page its Back returns to.
struct CListCtrlDlgOldWindow {
    CPage* returnPage = nullptr;
    CListQuery query; // base statement and list kind
    int ratingAvailable = 0;
};
