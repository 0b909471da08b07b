#pragma once

#include "search/SearchIds.h"

#include <QString>
#include <array>

class CPage;

// One entry of the search history: the form as it was when a search reached
// the list page, so that coming back shows it again.
struct CSearchDlgOldWindow {
    CPage* returnPage = nullptr;
    std::array<int, SearchIds::kCriterionCount> checks{};
    int street = -1;
    int metro = -1;
    int rubric = -1;
    int subrubric = -1;
    int brand = -1;
    QString name;
    QString house;
    QString korpus;
    QString office;
    QString phone;
    QString keywords;
};
