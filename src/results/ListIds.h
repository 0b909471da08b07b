#pragma once

// Commands and menus of the list page and its grid.
namespace ListIds {
inline constexpr int ID_SORT_RATING = 32783; // "Сортировать по рейтингу"
inline constexpr int ID_SORT_NAME = 32784;   // "Сортировать по названию"
inline constexpr int ID_GRID_ADD_FAVOURITE = 32802;    // "Добавить в "Избранное""
inline constexpr int ID_GRID_REMOVE_FAVOURITE = 32805; // "Удалить из "Избранного""
inline constexpr int ID_SORT_ADDRESS = 32824;          // "Сортировать по адресу"
inline constexpr int ID_SORT_METRO = 32825; // "Сортировать по станциям метро"
inline constexpr int ID_CLEAR_HISTORY = 32840; // "Очистить историю" (the history's "Меню")

// The grid's context menus: of a normal list, of the favourites and of the
// history.
inline constexpr int kMenuGridList = 232;
inline constexpr int kMenuGridFavourites = 299;
inline constexpr int kMenuGridHistory = 304;

inline constexpr int ID_GRID = 2; // the grid's child id on the page
} // namespace ListIds
