#include "data/ListOrder.h"

#include "data/Database.h"
#include "data/Statement.h"
#include "data/TextFold.h"

#include <optional>

#include <QHash>
#include <QMutex>
#include <sqlite3.h>

namespace {

constexpr const char* kRankColumns[] = {"name_rank", "addr_rank", "metro_rank", "addr_metro_rank"};

// The name table the ranks order by: the folded copy where there is one.
// Not found when the directory's own list of tables does not read.
CDbValue<QByteArray> nameTable(CDatabase& db) {
    const CDbValue<int> folded =
        db.readInt(QByteArray("select count(*) from main.sqlite_master where type = 'table' "
                              "and name = '") +
                   CTextFold::kNameTable + "';");
    return {folded.status(),
            folded.value() > 0 ? QByteArray(CTextFold::kNameTable)
                               : QByteArray("filial_name_sprav"),
            folded.ok()};
}

// One number, or nothing when the read fails or the value is not an integer.
std::optional<qint64> number(CDatabase& db, const QByteArray& sql) {
    std::optional<qint64> value;
    if (!db.read(sql, [&](const CDbRow& row) {
               bool ok = false;
               const qint64 v = row.text(0).toLongLong(&ok);
               value = ok && !row.isNull(0) ? std::optional<qint64>(v) : std::nullopt;
           }).ok())
        return std::nullopt;
    return value;
}

// What trusted() found, per connection; the update's worker thread closes
// its own connection, so the table is shared under a lock.
struct Known {
    qint64 version = 0;
    CListOrder::Trust trust;
};
QMutex g_knownLock;
QHash<sqlite3*, Known> g_known;

} // namespace

namespace CListOrder {

QByteArray rankColumn(bool address, bool metro) {
    if (address && metro)
        return "addr_metro_rank";
    if (address)
        return "addr_rank";
    if (metro)
        return "metro_rank";
    return "name_rank";
}

QByteArray rebuildSql(const char* nameTable) {
    // "org_is_vip%2 desc" as an ascending key: 1, 0, -1, then a missing
    // value last, as the descending order puts NULL after every number.
    static const char* const kVip = "coalesce(-(o.org_is_vip%2), 2)";
    QByteArray sql = "drop table if exists main.list_order;"
                     "create table main.list_order(filial_id integer primary key, name_rank "
                     "integer, addr_rank integer, metro_rank integer, addr_metro_rank integer);"
                     "insert into main.list_order select a.filial_id";
    for (const char* key : {"", "a.addr_seq, ", "a.metro_seq, ", "a.addr_metro_seq, "})
        sql += QByteArray(", row_number() over (order by ") + kVip + ", " + key +
               "b.filial_name, a.filial_id)";
    sql += " from main.filial_sprav a inner join main.org_name_sprav o on (a.org_id = o.org_id) "
           "inner join main." +
           QByteArray(nameTable) + " b on (a.filial_id = b.rowid);";
    // Whether every name row is a listed filial: then the size of a match
    // set of names is the size of its list, without looking each one up.
    sql += "drop table if exists main.list_order_info;"
           "create table main.list_order_info(names_listed integer);"
           "insert into main.list_order_info select (select count(*) from main.list_order) = "
           "(select count(*) from main." +
           QByteArray(nameTable) + ");";
    for (const char* column : {"name_rank", "addr_rank", "metro_rank", "addr_metro_rank"})
        sql += QByteArray("create unique index main.idx_list_order_") + column + " on list_order(" +
               column + ");";
    return sql;
}

bool present(sqlite3* db) {
    CStatement st(db, "select count(*) from main.sqlite_master where type = 'table' and name = "
                      "'list_order';");
    return st.step() && st.toInt(0) > 0;
}

bool namesListed(CDatabase& db) {
    // A claim that does not read is no claim.
    const CDbValue<int> listed = db.readInt("select names_listed from main.list_order_info;");
    return listed.found() && listed.value() == 1;
}

bool present(CDatabase& db) {
    return db.handle() && present(db.handle());
}

bool refresh(CDatabase& db, const char* touched) {
    if (!present(db))
        return true;
    // Ranks that cannot be checked are dropped like ranks that fail to hold.
    const CDbValue<QByteArray> named = nameTable(db);
    const QByteArray& nameTbl = named.value();
    // An order's ranks still hold when every touched filial is listed
    // exactly when it was and sits between its two neighbours: the pairs of
    // untouched neighbours were in order before and are unchanged. A
    // one-line update then costs a few index lookups instead of sorting the
    // city four times, and a filial that moved in one order (a new name
    // moves it in the name order, seldom in the others) costs that order's
    // ranks alone. Anything unsure (membership changed, a key that is NULL,
    // a read that fails) rebuilds everything.
    const auto stillHold = [&]() {
        const QByteArray names = "main." + nameTbl;
        const QByteArray from = " from main.filial_sprav a inner join main.org_name_sprav o on "
                                "(a.org_id = o.org_id) inner join " +
                                names + " b on (a.filial_id = b.rowid)";
        const QByteArray t(touched);
        const auto none = [&](const QByteArray& sql) {
            int n = -1;
            return db.read(sql, [&](const CDbRow& row) { n = row.toInt(0); }).ok() && n == 0;
        };
        if (!none("select count(*) from " + t +
                  " t where exists(select 1 from main.list_order l "
                  "where l.filial_id = t.id) is not exists(select 1" +
                  from + " where a.filial_id = t.id);") ||
            !none("select count(*)" + from + " where a.filial_id in " + t +
                  " and (a.addr_seq is null or a.metro_seq is null or a.addr_metro_seq is null or "
                  "b.filial_name is null);"))
            return false;
        static const char* const kKeys[][2] = {{"name_rank", ""},
                                               {"addr_rank", "a.addr_seq, "},
                                               {"metro_rank", "a.metro_seq, "},
                                               {"addr_metro_rank", "a.addr_metro_seq, "}};
        QList<QPair<QByteArray, QByteArray>> moved;
        for (const auto& keys : kKeys) {
            // Plain names, not a structured binding: clang 14 lets no lambda
            // capture one.
            const char* const rank = keys[0];
            const char* const key = keys[1];
            const auto keyOf = [&](const char* alias) {
                return QByteArray("(select coalesce(-(o.org_is_vip%2), 2), ") + key +
                       "b.filial_name, a.filial_id" + from + " where a.filial_id = " + alias +
                       ".filial_id)";
            };
            const QByteArray r(rank);
            if (!none("select count(*) from " + t +
                      " t inner join main.list_order k on "
                      "(k.filial_id = t.id) left join main.list_order p on (p." +
                      r + " = k." + r + " - 1) left join main.list_order n on (n." + r + " = k." +
                      r + " + 1) where not ((p.filial_id is null or coalesce(" + keyOf("p") +
                      " < " + keyOf("k") + ", 0)) and (n.filial_id is null or coalesce(" +
                      keyOf("k") + " < " + keyOf("n") + ", 0)));"))
                moved.append({r, QByteArray(key)});
        }
        // Each order in which a filial moved is numbered again; its unique
        // index is made anew, since a renumbering in place would pass
        // through two filials holding one rank.
        static const char* const kVip = "coalesce(-(o.org_is_vip%2), 2)";
        for (const auto& [r, key] : moved)
            if (!db.run("drop index if exists main.idx_list_order_" + r +
                        "; update main.list_order set " + r +
                        " = m.rn from (select a.filial_id as id, row_number() over (order by " +
                        kVip + ", " + key + "b.filial_name, a.filial_id) as rn" + from +
                        ") as m where main.list_order.filial_id = m.id and main.list_order." + r +
                        " is not m.rn; create unique index main.idx_list_order_" + r +
                        " on list_order(" + r + ");")
                     .ok())
                return false;
        return db
            .run("update main.list_order_info set names_listed = (select count(*) from "
                 "main.list_order) = (select count(*) from " +
                 names + ");")
            .ok();
    };
    if (named.ok() && touched && stillHold())
        return true;
    if (named.ok() && db.run(rebuildSql(nameTbl.constData())).ok())
        return true;
    // Half-built ranks would order lists wrongly: without them the lists
    // take the full statement. Ranks left behind by a drop that fails too
    // are not believed either (trusted() checks them before any list).
    (void)db.run(QByteArray("drop table if exists main.list_order; drop table if exists "
                            "main.list_order_info;"));
    return false;
}

Trust check(CDatabase& db) {
    Trust trust;
    if (!present(db))
        return trust;
    // Each order walks its own index: all four unique, whole (not partial)
    // and on their own column alone, or a walk could skip or repeat rows.
    QByteArray indexes;
    for (const char* column : kRankColumns)
        indexes += QByteArray(indexes.isEmpty() ? "" : ", ") + "'idx_list_order_" + column + "'";
    if (number(db, "select count(*) from pragma_index_list('list_order', 'main') l where "
                   "l.\"unique\" = 1 and l.partial = 0 and l.name in (" +
                       indexes +
                       ") and (select count(*) from pragma_index_info(l.name, 'main')) = 1 and "
                       "(select 'idx_list_order_' || i.name from pragma_index_info(l.name, "
                       "'main') i) = l.name;") != 4)
        return trust;
    const std::optional<qint64> ranked = number(db, "select count(*) from main.list_order;");
    if (!ranked)
        return trust;
    // Unique ranks, none absent, from 1 to the count: every row has its own
    // place, and a walk from 0 up, or from the top down, meets them all.
    for (const char* column : kRankColumns) {
        const QByteArray c(column);
        const QByteArray sql = "select (select min(" + c +
                               ") from main.list_order) = 1 and (select "
                               "max(" +
                               c + ") from main.list_order) = " + QByteArray::number(*ranked) +
                               " and (select typeof(max(" + c +
                               ")) from main.list_order) = 'integer' and not exists (select 1 "
                               "from main.list_order where " +
                               c + " is null);";
        if (*ranked > 0 && number(db, sql) != 1)
            return trust;
    }
    // A row for every filial that a list shows: the filials' own count
    // settles it cheaply when every filial is listed; otherwise the join the
    // ranks are made from is counted.
    const CDbValue<QByteArray> named = nameTable(db);
    const std::optional<qint64> filials = number(db, "select count(*) from main.filial_sprav;");
    if (!named.ok() || !filials)
        return trust;
    const QByteArray& names = named.value();
    if (*filials != *ranked &&
        number(db, "select count(*) from main.filial_sprav a inner join main.org_name_sprav o on "
                   "(a.org_id = o.org_id) inner join main." +
                       names + " b on (a.filial_id = b.rowid);") != *ranked)
        return trust;
    trust.usable = true;
    // The claim that every name row is listed is believed when the counts
    // agree (the full-text table counted through its plain content table).
    trust.namesListed = namesListed(db) && number(db, "select count(*) from main.\"" + names +
                                                          "_content\";") == *ranked;
    return trust;
}

Trust trusted(CDatabase& db) {
    sqlite3* handle = db.handle();
    if (!handle)
        return {};
    const std::optional<qint64> version = number(db, "pragma main.data_version;");
    if (!version)
        return {};
    {
        const QMutexLocker lock(&g_knownLock);
        const auto it = g_known.constFind(handle);
        if (it != g_known.constEnd() && it->version == *version)
            return it->trust;
    }
    const Trust trust = check(db);
    const QMutexLocker lock(&g_knownLock);
    g_known.insert(handle, {*version, trust});
    return trust;
}

void forget(sqlite3* db) {
    const QMutexLocker lock(&g_knownLock);
    g_known.remove(db);
}

CDbStatus checkAfterUpdate(CDatabase& db) {
    if (!present(db) || check(db).usable)
        return {};
    const CDbValue<QByteArray> named = nameTable(db);
    CDbStatus rebuilt = named.ok() ? db.run(rebuildSql(named.value().constData())) : named.status();
    if (!rebuilt.ok()) {
        if (rebuilt.refused())
            return rebuilt;
    } else if (check(db).usable) {
        return {};
    }
    // Ranks that cannot be made to hold must not stay behind.
    return db.run(QByteArray("drop table if exists main.list_order; drop table if exists "
                             "main.list_order_info;"));
}

} // namespace CListOrder
