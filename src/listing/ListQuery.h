#pragma once

#include "data/DbStatus.h"
#include "listing/ListKind.h"
#include "listing/ListSource.h"
#include "listing/ListState.h"

#include <QByteArray>
#include <QString>

class CDatabase;
class CDbZapisArray;
struct CSearchQuery;

// The list that is shown, as its opener hands it over: its typed source, or
// the failure that kept it from being made. Every order keeps the base's vip
// order first and ends with the name (or the table's own row order), so a
// sort choice only adds keys in between.
class CListQuery {
public:
    CListQuery() = default;
    explicit CListQuery(const CListSource& source) : m_source(source) {}

    // The lists the pages open by id, and the stored ones.
    static CListQuery rubric(int rubricId) { return CListQuery(CListSource::rubric(rubricId)); }
    static CListQuery subrubric(int subrubricId) {
        return CListQuery(CListSource::subrubric(subrubricId));
    }
    static CListQuery keyword(int keywordId) { return CListQuery(CListSource::keyword(keywordId)); }
    static CListQuery favourites() {
        return CListQuery(CListSource::favourites()).withTitle(QStringLiteral("Избранное"));
    }
    static CListQuery history() {
        return CListQuery(CListSource::history())
            .withTitle(QStringLiteral("Последние просмотренные"));
    }
    // What a search found; a search whose lookups failed opens a list that
    // shows the failure.
    static CListQuery search(const CSearchQuery& query);

    const CListSource& source() const { return m_source; }
    // What the list is called in the title strip; empty when its opener did
    // not name it (the list page then names it from its source).
    const QString& title() const { return m_title; }
    CListQuery withTitle(const QString& title) const {
        CListQuery named = *this;
        named.m_title = title;
        return named;
    }
    ListKind kind() const { return m_source.m_kind; }
    // Not ok when the list could not be made at all.
    const CDbStatus& failure() const { return m_failure; }

    static bool ratingKeyAllowed(ListKind kind) { return kind == ListKind::RubricTable; }
    static bool placeKeysAllowed(ListKind kind) { return kind != ListKind::OwnOrder; }

    // The statement that reads the name of a list opened by id (a rubric, a
    // sub-rubric or brand, a keyword): one row, one text. Empty for every
    // other list.
    QByteArray nameStatement() const;

    QByteArray base() const;
    QByteArray statement(SortKeys sortBits) const;

    // Empties the rows and fills them from the whole statement; a failing
    // statement leaves them empty and says why.
    CDbStatus requery(CDatabase& db, SortKeys sortBits, CDbZapisArray& rows) const;
    // A failure of one of the list's statements as the list shows it: a
    // list table asked for an id the directory does not know lists nothing
    // (ok); one missing for a rubric the directory has is damage.
    CDbStatus judged(CDatabase& db, const CDbStatus& failure) const;

private:
    CListSource m_source;
    CDbStatus m_failure;
    QString m_title;
};
