#pragma once

#include <QString>

// What a search build hands to the list page: either "nothing filled in", or
// the list query (without its order tail) and the list kind: 1 when a rubric,
// sub-rubric or brand table is the base and the rows carry ratings, 2 when the
// base is filial_sprav joined with filial_name_sprav as b.
struct CSearchQuery {
    static constexpr int kKindRubricTable = 1;
    static constexpr int kKindFilials = 2;

    bool m_nothingFilled = true;
    QString m_text;
    int m_kind = kKindFilials;
};
