#include "results/DbGridMenu.h"

#include "listing/ListState.h"
#include "results/ListIds.h"

#include <QAction>
#include <QMenu>

using namespace ListIds;

namespace {

QAction* addItem(QMenu* menu, int id, const char* text) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setData(id);
    return a;
}

QAction* addCheckItem(QMenu* menu, int id, const char* text, bool checked, bool enabled = true) {
    QAction* a = addItem(menu, id, text);
    a->setCheckable(true);
    a->setChecked(checked);
    a->setEnabled(enabled);
    return a;
}

} // namespace

int CDbGridMenu::menuId(GridMode gridMode) {
    if (gridMode == GridMode::History)
        return kMenuGridHistory;
    if (gridMode == GridMode::Favourites)
        return kMenuGridFavourites;
    return kMenuGridList;
}

QMenu* CDbGridMenu::build(const Choice& c, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("gridMenu%1").arg(menuId(c.gridMode)));
    if (menuId(c.gridMode) == kMenuGridList) {
        // The name order is always the last key, so its item stays checked.
        addCheckItem(menu, ID_SORT_NAME, "Сортировать по названию", true);
        addCheckItem(menu, ID_SORT_RATING, "Сортировать по рейтингу",
                     c.sortBits.testFlag(SortKey::Rating), c.ratingShown);
        addCheckItem(menu, ID_SORT_ADDRESS, "Сортировать по адресу",
                     c.sortBits.testFlag(SortKey::Address));
        addCheckItem(menu, ID_SORT_METRO, "Сортировать по станциям метро",
                     c.sortBits.testFlag(SortKey::Metro));
    }
    // The favourites list only ever offers removal.
    if (c.isFavourite || c.gridMode == GridMode::Favourites)
        addItem(menu, ID_GRID_REMOVE_FAVOURITE, "Удалить из \"Избранного\"");
    else
        addItem(menu, ID_GRID_ADD_FAVOURITE, "Добавить в \"Избранное\"");
    return menu;
}
