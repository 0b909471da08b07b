#include "listing/ListSql.h"

namespace {

// The one shape of list the ranks order: a search over the filials with
// their organisation (o) and name (b) rows, both joined to the base.
constexpr const char* kOrgTable = "org_name_sprav";

QByteArray joins(const QList<CListJoin>& list) {
    QByteArray out;
    for (const CListJoin& j : list)
        out += " inner join " + j.m_table + ' ' + j.m_alias + " on (" + j.m_on + ')';
    return out;
}

QByteArray ids(const QList<qint64>& list) {
    QByteArray out;
    for (qint64 id : list)
        out += (out.isEmpty() ? "" : ", ") + QByteArray::number(id);
    return out;
}

// The typed text inside its one literal: a quote is doubled, so the text
// can narrow the match but never end the literal.
QByteArray literal(const QString& text) {
    QByteArray out = text.toUtf8();
    out.replace('\'', "''");
    return '\'' + out + '\'';
}

QByteArray predicate(const CListPredicate& p) {
    using Kind = CListPredicate::Kind;
    switch (p.m_kind) {
    case Kind::Selected:
        return ' ' + p.m_column + '=' + QByteArray::number(p.m_value);
    case Kind::KeywordIs:
        return " b.keyword_id = " + QByteArray::number(p.m_value);
    case Kind::KeywordIn:
        return " a2.keyword_id in (" + ids(p.m_ids) + ')';
    case Kind::Match:
        return ' ' + p.m_column + " match " + literal(p.m_expression);
    case Kind::InPhoneSearch:
        return " a.filial_id in (select p.filial_id from phone_search_sprav p)";
    case Kind::OpenAt:
        return " a.filial_id in (select h.filial_id from filial_hours h where " +
               CListSql::openCondition(static_cast<int>(p.m_value / (24 * 60)),
                                       static_cast<int>(p.m_value % (24 * 60))) +
               ')';
    case Kind::Nothing:
        break;
    }
    return " 0";
}

QByteArray where(const QList<CListPredicate>& list) {
    QByteArray out;
    for (const CListPredicate& p : list)
        out += (out.isEmpty() ? " where" : " and") + predicate(p);
    return out;
}

// The select, tables and conditions, without an order.
QByteArray unordered(const CListSource& s) {
    return "select " + QByteArray(s.m_distinct ? "distinct " : "") + s.m_rate + ", " + s.m_vip +
           ", a.filial_id from " + s.m_baseTable + " a" + joins(s.m_joins) + where(s.m_predicates);
}

// The order without the statement's end: base key, sort keys, last key.
QByteArray order(const CListSource& s, SortKeys sortBits) {
    QByteArray tail = CListSql::orderTail(s.m_kind, sortBits);
    if (tail.endsWith(';'))
        tail.chop(1);
    return " order by " + s.m_leadKey + tail.trimmed().prepend(tail.size() > 1 ? " " : "");
}

bool isSearchOverFilials(const CListSource& s) {
    const CListJoin* org = s.join("o");
    const CListJoin* names = s.join("b");
    return s.m_kind == ListKind::Filials && s.m_baseTable == "filial_sprav" && s.m_distinct &&
           s.m_joins.size() >= 2 && org == &s.m_joins[0] && names == &s.m_joins[1] &&
           org->m_table == kOrgTable && names->m_on == "a.filial_id = b.rowid";
}

} // namespace

namespace CListSql {

QByteArray base(const CListSource& s) {
    QByteArray sql = unordered(s) + " order by " + s.m_leadKey;
    // A list with its own order is a whole statement already.
    if (s.m_kind == ListKind::OwnOrder)
        sql += ';';
    return sql;
}

QByteArray orderTail(ListKind kind, SortKeys sortBits) {
    QByteArray tail(" ");
    if (sortBits.testFlag(SortKey::Rating) && kind == ListKind::RubricTable)
        tail += ",  a.rate desc";
    if (kind != ListKind::OwnOrder) {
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

QByteArray statement(const CListSource& s, SortKeys sortBits) {
    return base(s) + orderTail(s.m_kind, sortBits);
}

QByteArray explain(const CListSource& s, SortKeys sortBits) {
    return base(s) + "\nkind " + QByteArray::number(int(s.m_kind)) + '\n' + statement(s, sortBits) +
           '\n';
}

std::optional<QByteArray> matchSet(const CListSource& s) {
    if (!isSearchOverFilials(s))
        return std::nullopt;
    const QByteArray& nameTable = s.m_joins[1].m_table;
    const QList<CListJoin> rest = s.m_joins.mid(2);
    // Every ranked filial has its organisation and its name row, so the set
    // need not join the organisation; a bare name search need not even join
    // the filial.
    if (rest.isEmpty() && s.m_predicates.size() == 1 &&
        s.m_predicates[0].m_kind == CListPredicate::Kind::Match)
        return "select b.rowid from " + nameTable + " b" + where(s.m_predicates);
    return "select a.filial_id from filial_sprav a" + joins(s.m_joins.mid(1)) +
           where(s.m_predicates);
}

QByteArray dropMatchTable() {
    return "drop table if exists temp.list_match;";
}

QByteArray createMatchTable() {
    return "create temp table list_match(filial_id integer primary key);";
}

QByteArray fillMatchTable(const QByteArray& matchSet) {
    return "insert or ignore into temp.list_match " + matchSet + ';';
}

QByteArray matchCount(bool namesListed) {
    return namesListed ? "select count(*) from temp.list_match;"
                       : "select count(*) from main.list_order k "
                         "where k.filial_id in temp.list_match;";
}

QByteArray lastRank() {
    return "select max(name_rank) from main.list_order;";
}

QByteArray rankedPage(const QByteArray& rankColumn, bool walk, bool forward) {
    const QByteArray rank = "k." + rankColumn;
    const QByteArray how = forward ? ">" : "<";
    // The join order is spelt out: walking, the rank index leads and each
    // entry is tested against the match set; sorting, the match set leads.
    // Either way only the page's keys are found first, and the filial and its
    // organisation are read for those rows alone.
    const QByteArray from =
        walk ? "main.list_order k indexed by idx_list_order_" + rankColumn +
                   " cross join temp.list_match m on (m.filial_id = k.filial_id)"
             : "temp.list_match m cross join main.list_order k on (k.filial_id = m.filial_id)";
    const QByteArray direction = forward ? "" : " desc";
    return "select 0, o.org_is_vip, a.filial_id, p.r, typeof(p.r) from (select k.filial_id "
           "as id, " +
           rank + " as r from " + from + " where " + rank + " " + how + " ?1 order by " +
           (walk ? "" : "+") + rank + direction +
           " limit ?2 offset ?3) p cross join filial_sprav a on (a.filial_id = "
           "p.id) cross join org_name_sprav o on (a.org_id = o.org_id) order by "
           "p.r" +
           direction + ";";
}

QByteArray window(const CListSource& s, SortKeys sortBits) {
    // Filials of the same name are ordered by id, so that every window cuts
    // the list at the same places.
    const bool byName = s.m_kind == ListKind::Filials || s.m_kind == ListKind::Keyword;
    return unordered(s) + order(s, sortBits) + (byName ? ", a.filial_id" : "") +
           " limit ?1 offset ?2;";
}

QByteArray count(const CListSource& s) {
    return "select count(*) from (" + unordered(s) + ");";
}

QByteArray openCondition(int weekday, int minute) {
    // Today's ranges, and yesterday's that run past midnight into today.
    const int yesterday = (weekday + 6) % 7 + 1;
    return "((h.weekday = " + QByteArray::number(weekday + 1) +
           " and h.from_minute <= " + QByteArray::number(minute) + " and h.to_minute > " +
           QByteArray::number(minute) + ") or (h.weekday = " + QByteArray::number(yesterday) +
           " and h.to_minute > " + QByteArray::number(minute + 24 * 60) + "))";
}

QByteArray openStates(const QList<int>& filialIds, int weekday, int minute) {
    QByteArray list;
    for (int id : filialIds)
        list += (list.isEmpty() ? "" : ", ") + QByteArray::number(id);
    return "select h.filial_id, max(" + openCondition(weekday, minute) +
           ") from filial_hours h where h.filial_id in (" + list + ") group by h.filial_id;";
}

QByteArray rowTexts(const QList<int>& filialIds) {
    QByteArray list;
    for (int id : filialIds)
        list += (list.isEmpty() ? "" : ", ") + QByteArray::number(id);
    // The same statements a row's texts take one by one, as columns.
    const QByteArray street = "from streets_sprav s inner join street_prefix_sprav p on "
                              "(s.street_prefix = p.street_prefix_id) where s.street_id = "
                              "coalesce(a.street_id, 1)";
    return "select a.filial_id, a.has_quot, b.filial_name, a.street_id, a.metro_id, b.house, "
           "(select m.metro_name||' ' from metro_sprav m where m.metro_id = a.metro_id), "
           "(select ' '||s.street_name||' '||p.street_prefix_name " +
           street + "), (select ', '||s.street_name||' '||p.street_prefix_name " + street +
           "), a.work_time, b.korpus from filial_sprav a inner join filial_name_sprav b on "
           "(a.filial_id = b.rowid) where a.filial_id in (" +
           list + ");";
}

} // namespace CListSql
