#pragma once

#include "listing/ListKind.h"

#include <QString>

// What a search build hands to the list page: either "nothing filled in", or
// the list query (without its order tail) and the list kind: RubricTable when
// a rubric, sub-rubric or brand table is the base and the rows carry ratings,
// Filials when the base is filial_sprav joined with filial_name_sprav as b.
struct CSearchQuery {
    bool m_nothingFilled = true;
    QString m_text;
    ListKind m_kind = ListKind::Filials;
};
