#pragma once

#include "listing/ListState.h"

class QMenu;
class QWidget;

// The grid's context menu for one row: menu 232 on a normal list (the four
// sort items and add or remove), 299 on the favourites (remove only), 304 on
// the history (add or remove). Its actions carry their command ids as data.
class CDbGridMenu {
public:
    struct Choice {
        GridMode gridMode = GridMode::List;
        bool isFavourite = false;
        SortKeys sortBits = SortKey::Name;
        bool ratingShown = false;
    };

    static int menuId(GridMode gridMode);
    // A new menu owned by parent; the caller shows it.
    static QMenu* build(const Choice& choice, QWidget* parent);
};
