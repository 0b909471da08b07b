#pragma once

#include <QList>
#include <QString>

// The per-page menu bars: a pop-up "Меню" on the left and at most one
// command on the right.
struct CMenuItem {
    int id = 0;
    QString text;
};

struct CMenuBarDef {
    int id = 0;
    QList<CMenuItem> popup;
    CMenuItem command; // id 0: none
};

namespace CMenuBars {
// nullptr for an unknown menu id.
const CMenuBarDef* find(int menuId);
} // namespace CMenuBars
