#include "listing/ListQuery.h"

#include "data/Database.h"
#include "data/Statement.h"
#include "listing/DbZapis.h"
#include "listing/ListState.h"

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

CListQuery CListQuery::rubric(int rubricId) {
    return {CDatabase::format(
                "select a.rate, a.vip, a.filial_id from st.rubrika%d a order by a.vip%%2 desc",
                rubricId),
            ListKind::RubricTable};
}

CListQuery CListQuery::subrubric(int subrubricId) {
    return {CDatabase::format(
                "select a.rate, a.vip, a.filial_id from st.podrubrika%d a order by a.vip%%2 desc",
                subrubricId),
            ListKind::RubricTable};
}

CListQuery CListQuery::keyword(int keywordId) {
    return {CDatabase::format(
                "select 0, o.org_is_vip, a.filial_id from filial_sprav a inner join "
                "filial_keyword_sprav b on (a.filial_id = b.filial_id) inner join "
                "filial_name_sprav c on (a.filial_id = c.rowid) inner join org_name_sprav o on "
                "(a.org_id = o.org_id) where b.keyword_id = %d order by o.org_is_vip%%2 desc",
                keywordId),
            ListKind::Keyword};
}

QByteArray CListQuery::orderTail(ListKind kind, SortKeys sortBits) {
    // The tail starts with a blank so that every key follows ", " after the
    // base's own "order by ... desc".
    QByteArray tail(" ");
    if (sortBits.testFlag(SortKey::Rating) && ratingKeyAllowed(kind))
        tail += ",  a.rate desc";
    if (placeKeysAllowed(kind)) {
        const bool address = sortBits.testFlag(SortKey::Address);
        const bool metro = sortBits.testFlag(SortKey::Metro);
        if (address && metro)
            tail += ",  a.addr_metro_seq";
        else if (address)
            tail += ",  a.addr_seq";
        else if (metro)
            tail += ",  a.metro_seq";
    }
    switch (kind) {
    case ListKind::RubricTable:
        tail += ", a.rowid;";
        break;
    case ListKind::Filials:
        tail += ", b.filial_name;";
        break;
    case ListKind::Keyword:
        tail += ", c.filial_name;";
        break;
    case ListKind::OwnOrder:
        break;
    }
    return tail;
}

CDbStatus CListQuery::requery(CDatabase& db, SortKeys sortBits, CDbZapisArray& rows) const {
    rows.clear();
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
    // A list table asked for an id the directory does not know lists
    // nothing; one missing for a rubric the directory has is damage.
    if (m_kind == ListKind::RubricTable && failed.code == SQLITE_ERROR &&
        !listedRubric(db, failed.message))
        return {};
    return failed;
}
