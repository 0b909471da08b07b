#pragma once

// Controls of the city information page.
namespace CityInfoIds {
inline constexpr int IDC_CITY_SCROLL = 7999;
// Dial buttons: the base plus the entry's index plus the telephone's index.
inline constexpr int IDC_CITY_DIAL_BASE = 8000;
inline constexpr int IDC_CITY_DIAL_LAST = 9000;
} // namespace CityInfoIds
