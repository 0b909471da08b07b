#include "data/ListOrder.h"

#include "data/Database.h"
#include "data/Statement.h"
#include "data/TextFold.h"

#include <sqlite3.h>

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
    return db.queryInt("select names_listed from main.list_order_info;", 0) == 1;
}

bool present(CDatabase& db) {
    return db.handle() && present(db.handle());
}

bool refresh(CDatabase& db) {
    if (!present(db))
        return true;
    const bool folded =
        db.queryInt(QByteArray("select count(*) from main.sqlite_master where type = 'table' and "
                               "name = '") +
                        CTextFold::kNameTable + "';",
                    0) > 0;
    if (db.exec(folded ? rebuildSql(CTextFold::kNameTable) : rebuildSql()) == SQLITE_OK)
        return true;
    // Half-built ranks would order lists wrongly: without them the lists
    // take the full statement.
    db.exec(QByteArray("drop table if exists main.list_order; drop table if exists "
                       "main.list_order_info;"));
    return false;
}

} // namespace CListOrder
