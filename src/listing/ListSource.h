#pragma once

#include "listing/ListKind.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A table a list reads, joined to the base by one equality.
struct CListJoin {
    QByteArray m_table; // "filial_sprav", "st.podrubrika9", ...
    QByteArray m_alias;
    QByteArray m_on; // the join condition, without its brackets
    bool operator==(const CListJoin&) const = default;
};

// One condition of a list. The text a user typed reaches SQL only as the
// expression of a Match, which is written as one quoted literal.
struct CListPredicate {
    enum class Kind {
        Selected,      // a form choice: m_column equals m_value
        KeywordIs,     // the keyword list of a card: b.keyword_id equals m_value
        KeywordIn,     // a2.keyword_id is one of m_ids (none: nothing matches)
        Match,         // the name table's full-text m_column matches m_expression
        InPhoneSearch, // the filial is in the temporary table of the phone search
        OpenAt,        // filial_hours has it open at minute m_value of the week (0: Monday 0:00)
        Nothing,       // a criterion that can match no row
    };
    Kind m_kind = Kind::Nothing;
    QByteArray m_column;
    qint64 m_value = 0;
    QList<qint64> m_ids;
    QString m_expression;
    bool operator==(const CListPredicate&) const = default;
};

// What a list is, as the search or an opener hands it to the list: its kind,
// its base table, the tables joined to it, its conditions and the key its
// order starts with. Only src/listing/ turns it into statements (CListSql).
struct CListSource {
    ListKind m_kind = ListKind::OwnOrder;
    bool m_distinct = false;
    // The rate and vip columns of a row; the filial id is always a.filial_id.
    QByteArray m_rate;
    QByteArray m_vip;
    QByteArray m_baseTable;
    QList<CListJoin> m_joins;
    QList<CListPredicate> m_predicates;
    // The first key of the order, ahead of the sort keys.
    QByteArray m_leadKey;

    // The lists the pages open by id.
    static CListSource rubric(int rubricId);
    static CListSource subrubric(int subrubricId);
    static CListSource keyword(int keywordId);
    static CListSource favourites();
    static CListSource history();

    // The same list keeping only the filials open at that minute of the week
    // (weekday 0 Monday); with no filial_hours in the directory, none.
    CListSource openAt(int weekday, int minute, bool hoursKnown) const;

    // The join of an alias, null when there is none.
    const CListJoin* join(const QByteArray& alias) const;
    bool operator==(const CListSource&) const = default;
};
