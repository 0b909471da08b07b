#include "listing/ListQuery.h"

#include "data/Database.h"
#include "data/Statement.h"
#include "listing/DbZapis.h"
#include "listing/ListSql.h"
#include "listing/ListState.h"
#include "listing/SearchQuery.h"

#include <sqlite3.h>

namespace {

// Whether a failure names the list table of a rubric or sub-rubric that the
// directory holds (or cannot say it does not).
bool listedRubric(CDatabase& db, const QString& message) {
    static const QLatin1String kPrefix("no such table: st.");
    if (!message.startsWith(kPrefix))
        return true;
    const QString table = message.mid(kPrefix.size());
    const bool sub = table.startsWith(QLatin1String("podrubrika"));
    if (!sub && !table.startsWith(QLatin1String("rubrika")))
        return true;
    bool number = false;
    const int id = table.mid(sub ? 10 : 7).toInt(&number);
    if (!number)
        return true;
    int known = 1;
    // A rubric list that cannot be looked up counts as damaged too.
    if (!db.read(sub ? CDatabase::format(
                           "select count(*) from podrubrika_sprav where podrubrika_id = %d;", id)
                     : CDatabase::format(
                           "select count(*) from rubrika_sprav where rubrika_id = %d;", id),
                 [&](const CDbRow& row) { known = row.toInt(0); })
             .ok())
        return true;
    return known > 0;
}

} // namespace

CListQuery CListQuery::search(const CSearchQuery& query) {
    CListQuery list(query.m_source);
    list.m_failure = query.m_failure;
    list.m_title = query.m_title;
    return list;
}

QByteArray CListQuery::nameStatement() const {
    const QByteArray& table = m_source.m_baseTable;
    bool number = false;
    // Only the very list an opener makes by id: a search over a rubric
    // table is named by what was typed.
    if (table.startsWith("st.rubrika")) {
        const int id = table.mid(10).toInt(&number);
        if (number && m_source == CListSource::rubric(id))
            return CDatabase::format(
                "select rubrika_name from rubrika_sprav where rubrika_id = %d;", id);
    } else if (table.startsWith("st.podrubrika")) {
        const int id = table.mid(13).toInt(&number);
        if (number && m_source == CListSource::subrubric(id))
            return CDatabase::format(
                "select podrubrika_name from podrubrika_sprav where podrubrika_id = %d;", id);
    } else if (m_source.m_kind == ListKind::Keyword && m_source.m_predicates.size() == 1) {
        const qint64 id = m_source.m_predicates.first().m_value;
        if (id == static_cast<int>(id) && m_source == CListSource::keyword(static_cast<int>(id)))
            return CDatabase::format("select keyword_name from keyword_sprav where rowid = %d;",
                                     static_cast<int>(id));
    }
    return {};
}

QByteArray CListQuery::base() const {
    return CListSql::base(m_source);
}

QByteArray CListQuery::statement(SortKeys sortBits) const {
    return CListSql::statement(m_source, sortBits);
}

CDbStatus CListQuery::requery(CDatabase& db, SortKeys sortBits, CDbZapisArray& rows) const {
    rows.clear();
    if (!m_failure.ok())
        return m_failure;
    // Stepped by hand rather than through the row callback: a long search
    // list has tens of thousands of rows, and the callback's per-row copy of
    // every column name would cost more than the statement itself.
    CStatement list(db, statement(sortBits));
    while (list.step()) {
        CDbZapis z;
        z.m_rate = list.isNull(0) ? QStringLiteral("0") : list.text(0);
        z.m_vip = list.text(1);
        z.m_filialId = list.text(2);
        rows.append(z);
    }
    if (list.resultCode() == SQLITE_DONE)
        return {};
    CDbStatus failed{list.resultCode() == SQLITE_OK ? SQLITE_ERROR : list.resultCode(),
                     db.handle() ? QString::fromUtf8(sqlite3_errmsg(db.handle()))
                                 : QStringLiteral("no database")};
    rows.clear();
    return judged(db, failed);
}

CDbStatus CListQuery::judged(CDatabase& db, const CDbStatus& failure) const {
    if (kind() == ListKind::RubricTable && failure.code == SQLITE_ERROR &&
        !listedRubric(db, failure.message))
        return {};
    return failure;
}
