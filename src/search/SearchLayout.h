#pragma once

#include "search/SearchIds.h"

#include <QRect>
#include <array>

// Geometry of the search form at one scale and orientation, in pixels of the
// page window before scrolling. List fields include their dropped-down part.
struct CSearchLayout {
    int scale = 1;
    bool landscape = false;

    QRect background;
    QRect scrollBar;
    std::array<QRect, SearchIds::kCriterionCount> field{};
    std::array<QRect, SearchIds::kCriterionCount> check{};
    std::array<QRect, SearchIds::kCriterionCount> label{};
    QRect caption; // empty in landscape: not drawn there
    // "Открыто сейчас": below the last field, within the form's scroll.
    QRect openCheck;
    QRect openLabel;
    int scrollMax = 0;
    int page = 0;
    int panelShift = 0;
    int panelBarHeight = 0;
    int fontPx = 0;
    // Height of a list field without its dropped-down part.
    int listHeight = 0;

    static CSearchLayout make(int scale, bool landscape);
    static bool isList(int criterion);
    // Where the control of a criterion sits: lists without their drop-down.
    QRect controlRect(int criterion) const;
};
