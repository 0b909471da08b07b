#pragma once

#include <QByteArray>

class CDatabase;
class CDbZapisArray;

// The query of the list that is shown: its base statement, as the opener
// hands it over, and its list kind, which decides the order tail:
//   0 favourites and history (the statement carries its own order and ";"),
//   1 rubric and sub-rubric tables (alias a, rows carry ratings),
//   2 searches over filial_sprav a with filial_name_sprav b,
//   3 keyword lists with filial_name_sprav c.
// Every tail keeps the base's vip order first and ends with the name (or the
// table's own row order), so a sort choice only adds keys in between.
class CListQuery {
public:
    static constexpr int kKindOwnOrder = 0;
    static constexpr int kKindRubricTable = 1;
    static constexpr int kKindFilials = 2;
    static constexpr int kKindKeyword = 3;

    CListQuery() = default;
    CListQuery(const QByteArray& base, int kind) : m_base(base), m_kind(kind) {}

    // The base statements of the openers that the list page knows by id.
    static CListQuery rubric(int rubricId);
    static CListQuery subrubric(int subrubricId);
    static CListQuery keyword(int keywordId);

    const QByteArray& base() const { return m_base; }
    int kind() const { return m_kind; }

    static bool ratingKeyAllowed(int kind) { return kind == kKindRubricTable; }
    static bool placeKeysAllowed(int kind) {
        return kind >= kKindRubricTable && kind <= kKindKeyword;
    }

    // Sort bits: 1 name (always in force), 4 rating, 8 address, 16 metro.
    static QByteArray orderTail(int kind, int sortBits);
    QByteArray statement(int sortBits) const { return m_base + orderTail(m_kind, sortBits); }

    // Empties the rows and fills them from the statement; a failing
    // statement leaves them empty.
    void requery(CDatabase& db, int sortBits, CDbZapisArray& rows) const;

private:
    QByteArray m_base;
    int m_kind = kKindOwnOrder;
};
