/*
 * Turns the state of a list into menu actions that carry their command id as data, so whoever
 * receives a triggered action can tell the command without knowing its text. The grid mode picks
 * the menu id, and that id decides whether the sort items go in ahead of the single add or remove
 * item. Nothing is executed here.
 */
#include "results/DbGridMenu.h"

#include "listing/ListState.h"
#include "results/ListIds.h"

#include <QAction>
#include <QMenu>

using namespace ListIds;

namespace {

QAction* makeItem(QObject* parent, int id, const QString& text, bool checked, bool enabled = true) {
    auto* a = new QAction(text, parent);
    a->setData(id);
    a->setCheckable(true);
    a->setChecked(checked);
    a->setEnabled(enabled);
    return a;
}

// A greyed sort says why in place of its text, short enough for the
// narrowest screen: "По метро (нет станций)".
QString withReason(const char* text, const char* shortText, const QString& why) {
    // An empty reason keeps the full text, even for an item that is greyed.
    if (why.isEmpty())
        return QString::fromUtf8(text);
    return QString::fromUtf8(shortText) + QStringLiteral(" (") + why + QLatin1Char(')');
}

QAction* addItem(QMenu* menu, int id, const char* text) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setData(id);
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
    // The menu is given as the parent because addActions does not take ownership; this way the
    // sort items are deleted with it.
    if (menuId(c.gridMode) == kMenuGridList)
        menu->addActions(sortActions(c, menu));
    // The favourites list only ever offers removal.
    if (c.isFavourite || c.gridMode == GridMode::Favourites)
        addItem(menu, ID_GRID_REMOVE_FAVOURITE, "Удалить из \"Избранного\"");
    else
        addItem(menu, ID_GRID_ADD_FAVOURITE, "Добавить в \"Избранное\"");
    return menu;
}

QList<QAction*> CDbGridMenu::sortActions(const Choice& c, QObject* parent) {
    // Metro has no flag of its own: an empty reason is what enables it. Rating goes by ratingShown
    // alone, and its reason is dropped when ratings are shown.
    const bool metro = c.metroWhyNot.isEmpty();
    QList<QAction*> items{
        // The name order is always the last key, so its item stays checked.
        makeItem(parent, ID_SORT_NAME, QString::fromUtf8("Сортировать по названию"), true),
        makeItem(parent, ID_SORT_RATING,
                 withReason("Сортировать по рейтингу", "По рейтингу",
                            c.ratingShown ? QString() : c.ratingWhyNot),
                 c.sortBits.testFlag(SortKey::Rating), c.ratingShown),
        makeItem(parent, ID_SORT_ADDRESS, QString::fromUtf8("Сортировать по адресу"),
                 c.sortBits.testFlag(SortKey::Address)),
        makeItem(parent, ID_SORT_METRO,
                 withReason("Сортировать по станциям метро", "По метро", c.metroWhyNot),
                 c.sortBits.testFlag(SortKey::Metro), metro)};
    return items;
}
