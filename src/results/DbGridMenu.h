#pragma once

#include "listing/ListState.h"

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QObject;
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
        // Why a sort that cannot be used is greyed, said in its text ("По
        // метро (нет станций)"); empty: the sort can be used. The rating order is greyed whenever
        // ratings are not shown, whatever the reason says.
        QString ratingWhyNot;
        QString metroWhyNot;
    };

    static int menuId(GridMode gridMode);
    // A new menu owned by parent; the caller shows it.
    static QMenu* build(const Choice& choice, QWidget* parent);
    // The four sort items of menu 232, checked and greyed as the choice
    // says, owned by parent: the same in the row's menu and in "Меню".
    static QList<QAction*> sortActions(const Choice& choice, QObject* parent);
};
