/*
 * Builds the menu bars of the pages once, as a map from menu id to definition, and looks them up
 * by that id. A definition holds its id, the menu's items in order and one separate command, which
 * is left empty for the start and city menus.
 */
#include "shell/MenuBars.h"

#include "shell/CommandIds.h"

#include <QMap>

using namespace CommandIds;

namespace {
QMap<int, CMenuBarDef> buildMenus() {
    const CMenuItem home{ID_HOME, QStringLiteral("На главную")};
    const CMenuItem settings{ID_SETTINGS, QStringLiteral("Настройки")};
    const CMenuItem about{ID_ABOUT, QStringLiteral("О программе")};
    const CMenuItem exit{ID_EXIT, QStringLiteral("Выход")};
    // The caption is the same each time, but the id tells the help commands apart; the start and
    // city menus share ID_HELP_START.
    const auto help = [](int id) { return CMenuItem{id, QStringLiteral("Помощь")}; };

    QMap<int, CMenuBarDef> m;
    m.insert(kMenuStart, {kMenuStart, {settings, help(ID_HELP_START), about, exit}, {}});
    m.insert(kMenuSearch, {kMenuSearch,
                           {home,
                            {ID_CLEAR_FIELDS, QStringLiteral("Очистить поля")},
                            settings,
                            help(ID_HELP_SEARCH),
                            about,
                            exit},
                           {ID_SEARCH_FIND, QStringLiteral("Найти")}});
    m.insert(kMenuList, {kMenuList,
                         {home, settings, help(ID_HELP_LIST), about, exit},
                         {ID_OPEN_SEARCH, QStringLiteral("Поиск")}});
    // Sharing the card's contact, above the pages' common items.
    const CMenuItem copy{ID_COPY_CONTACT, QStringLiteral("Копировать контакт")};
    const CMenuItem vcard{ID_SAVE_VCARD, QStringLiteral("Сохранить vCard")};
    const CMenuItem otherMap{ID_OPEN_OTHER_MAP, QStringLiteral("Открыть в другой карте")};
    m.insert(kMenuCard, {kMenuCard,
                         {copy, vcard, otherMap, home, settings, help(ID_HELP_CARD), about, exit},
                         {ID_ADD_FAVOURITE, QStringLiteral("В \"Избранное\"")}});
    // Same items as kMenuCard; only the separate command differs, removing the favourite instead
    // of adding it.
    m.insert(kMenuCardFavourite,
             {kMenuCardFavourite,
              {copy, vcard, otherMap, home, settings, help(ID_HELP_CARD), about, exit},
              {ID_REMOVE_FAVOURITE, QStringLiteral("Уд. из \"Избранного\"")}});
    m.insert(kMenuCityInfo,
             {kMenuCityInfo, {home, settings, help(ID_HELP_START), about, exit}, {}});
    return m;
}
} // namespace

namespace CMenuBars {

const CMenuBarDef* find(int menuId) {
    // Built on the first call and never changed after, so a returned pointer stays valid until the
    // program ends. An id without an entry, such as 1, gives null.
    static const QMap<int, CMenuBarDef> menus = buildMenus();
    const auto it = menus.constFind(menuId);
    return it == menus.constEnd() ? nullptr : &it.value();
}

} // namespace CMenuBars
