#pragma once

#include "platform/PictureIds.h"

// Controls of the search page, in the order of the form's criteria.
namespace SearchIds {
inline constexpr int IDC_NAME = 1050;
inline constexpr int IDC_STREET = 1053;
inline constexpr int IDC_HOUSE = 1055;
inline constexpr int IDC_KORPUS = 1057;
inline constexpr int IDC_OFFICE = 1059;
inline constexpr int IDC_METRO = 1070;
inline constexpr int IDC_PHONE = 1072;
inline constexpr int IDC_RUBRIC = 1075;
inline constexpr int IDC_SUBRUBRIC = 1077;
inline constexpr int IDC_BRAND = 1079;
inline constexpr int IDC_KEYWORDS = 1081;
inline constexpr int IDC_SCROLLBAR = 1082;

// The criteria by index: drawing and hit-testing of the check pictures.
enum Criterion {
    kName,
    kStreet,
    kHouse,
    kKorpus,
    kOffice,
    kMetro,
    kPhone,
    kRubric,
    kSubrubric,
    kBrand,
    kKeywords,
    kCriterionCount
};

inline constexpr int kCheckedPicture = CPictureIds::kToggleOn;
inline constexpr int kUncheckedPicture = CPictureIds::kToggleOff;
} // namespace SearchIds
