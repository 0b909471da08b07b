#pragma once

#include "platform/PictureIds.h"

// Commands of the main window's menus and of the start page.
namespace CommandIds {
inline constexpr int ID_SEARCH_FIND = 32772;      // "Найти"
inline constexpr int ID_HELP_SEARCH = 32773;      // "Помощь" (search page)
inline constexpr int ID_EXIT = 32775;             // "Выход"
inline constexpr int ID_OPEN_SEARCH = 32776;      // "Поиск"
inline constexpr int ID_HELP_LIST = 32778;        // "Помощь" (list page)
inline constexpr int ID_HELP_CARD = 32785;        // "Помощь" (card page)
inline constexpr int ID_ABOUT = 32786;            // "О программе"
inline constexpr int ID_ADD_FAVOURITE = 32789;    // "В "Избранное""
inline constexpr int ID_HELP_START = 32797;       // "Помощь" (start and city pages)
inline constexpr int ID_REMOVE_FAVOURITE = 32809; // "Уд. из "Избранного""
inline constexpr int ID_HOME = 32811;             // "На главную"
inline constexpr int ID_CLEAR_FIELDS = 32823;     // "Очистить поля"
inline constexpr int ID_SETTINGS = 32828;         // "Настройки"
inline constexpr int ID_COPY_CONTACT = 32850;     // "Копировать контакт" (card)
inline constexpr int ID_SAVE_VCARD = 32851;       // "Сохранить vCard" (card)
inline constexpr int ID_OPEN_OTHER_MAP = 32852; // "Открыть в другой карте" (card)

// The title strip's OK button and the dialog's cancel command.
inline constexpr int ID_OK = 1;
inline constexpr int ID_CANCEL = 2;

inline constexpr int ID_START_RUBRICATOR = 2900;
inline constexpr int ID_START_CITYINFO = 2901;
inline constexpr int ID_START_SEARCH = 2902;
inline constexpr int ID_START_FAVOURITES = 2903;
inline constexpr int ID_START_HISTORY = 2904;

// The main window's large and small icon.
inline constexpr int IDR_MAINFRAME = CPictureIds::kAppIcon;

inline constexpr int kMenuStart = 221;
inline constexpr int kMenuSearch = 132;
inline constexpr int kMenuList = 152;
inline constexpr int kMenuCard = 216;
inline constexpr int kMenuCardFavourite = 233;
inline constexpr int kMenuCityInfo = 303;
} // namespace CommandIds
