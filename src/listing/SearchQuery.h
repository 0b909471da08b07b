#pragma once

#include "data/DbStatus.h"
#include "listing/ListSource.h"

#include <QString>

// What a search build hands to the list page: either "nothing filled in", or
// the list it finds: a rubric, sub-rubric or brand table as the base (the
// rows carry ratings), or filial_sprav joined with its names as b. A build
// whose lookups failed carries the failure instead, for the list to show.
struct CSearchQuery {
    bool m_nothingFilled = true;
    CListSource m_source;
    CDbStatus m_failure;
    // What the list is called (CQueryBuilder::title).
    QString m_title;
};
