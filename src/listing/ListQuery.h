#pragma once

#include "data/DbStatus.h"
#include "listing/ListKind.h"
#include "listing/ListState.h"

#include <QByteArray>

class CDatabase;
class CDbZapisArray;

// The query of the list that is shown: its base statement, as the opener
// hands it over, and its list kind, which decides the order tail. Every tail keeps the base's vip
// order first and ends with the name (or the table's own row order), so a sort choice only adds
// keys in between.
class CListQuery {
public:
    CListQuery() = default;
    CListQuery(const QByteArray& base, ListKind kind) : m_base(base), m_kind(kind) {}

    // The base statements of the openers that the list page knows by id.
    static CListQuery rubric(int rubricId);
    static CListQuery subrubric(int subrubricId);
    static CListQuery keyword(int keywordId);

    const QByteArray& base() const { return m_base; }
    ListKind kind() const { return m_kind; }

    static bool ratingKeyAllowed(ListKind kind) { return kind == ListKind::RubricTable; }
    static bool placeKeysAllowed(ListKind kind) { return kind != ListKind::OwnOrder; }

    static QByteArray orderTail(ListKind kind, SortKeys sortBits);
    QByteArray statement(SortKeys sortBits) const { return m_base + orderTail(m_kind, sortBits); }

    // Empties the rows and fills them from the statement; a failing
    // statement leaves them empty and says why.
    CDbStatus requery(CDatabase& db, SortKeys sortBits, CDbZapisArray& rows) const;

private:
    QByteArray m_base;
    ListKind m_kind = ListKind::OwnOrder;
};
