#include "listing/ListRows.h"

#include "data/Database.h"
#include "data/ListOrder.h"
#include "data/Statement.h"
#include "data/TextFold.h"
#include "listing/ListQuery.h"
#include "listing/ListState.h"
#include "listing/RowTexts.h"

#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace {

// The one shape of list the ranks order: a search over the filials with
// their organisation and name rows.
const QByteArray kSelect = "select distinct 0, o.org_is_vip, a.filial_id";
const QByteArray kFrom = " from filial_sprav a inner join org_name_sprav o on (a.org_id = "
                         "o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid)";
const QByteArray kOrder = " order by o.org_is_vip%2 desc";
const QByteArray kOrgJoin = " inner join org_name_sprav o on (a.org_id = o.org_id)";

// A match set denser than one row in this many is walked along the rank
// index; a sparser one is sorted, which then costs less than the walk.
constexpr int kWalkDensity = 50;
constexpr int kSortedAtMost = 20000;

// The where part is one full-text condition on the name table alone: the
// literal runs to the end and holds no quote of its own.
bool namesOnly(const QByteArray& where) {
    for (const char* column : {"filial_name", "house", "korpus", "office"}) {
        const QByteArray open = QByteArray(column) + " match '";
        if (!where.startsWith(open) || !where.endsWith('\''))
            continue;
        QByteArray body = where.mid(open.size(), where.size() - open.size() - 1);
        body.replace("''", "");
        return !body.contains('\'');
    }
    return false;
}

} // namespace

std::optional<QByteArray> CListRows::matchSet(const CListQuery& query) {
    const QByteArray& base = query.base();
    if (query.kind() != ListKind::Filials || !base.endsWith(kOrder))
        return std::nullopt;
    // The searches join the folded copy of the names where the directory has
    // one; the ranks then order by it too.
    QByteArray from = kFrom;
    if (!base.startsWith(kSelect + from)) {
        from.replace("filial_name_sprav", CTextFold::kNameTable);
        if (!base.startsWith(kSelect + from))
            return std::nullopt;
    }
    const QByteArray nameTable = from.mid(from.lastIndexOf("join ") + 5).split(' ').first();
    const QByteArray rest = base.mid(kSelect.size() + from.size(),
                                     base.size() - kSelect.size() - from.size() - kOrder.size());
    // Every ranked filial has its organisation and its name row, so the set
    // need not join the organisation; a bare name search need not even join
    // the filial.
    static const QByteArray kWhere = " where ";
    if (rest.startsWith(kWhere) && namesOnly(rest.mid(kWhere.size())))
        return "select b.rowid from " + nameTable + " b" + rest;
    if (rest.contains("o."))
        return "select a.filial_id" + from + rest;
    from.replace(kOrgJoin, "");
    return "select a.filial_id" + from + rest;
}

CDbStatus CListRows::open(CDatabase& db, const CListQuery& query, SortKeys sortBits) {
    m_db = &db;
    m_pages.clear();
    m_texts.clear();
    m_count = 0;
    m_streamed = false;
    m_pageFailure = {};
    m_query = query;
    m_sortBits = sortBits;
    const std::optional<QByteArray> match = matchSet(query);
    CListOrder::Trust trust;
    if (match)
        trust = CListOrder::trusted(db);
    if (match && trust.usable) {
        m_match = *match;
        m_namesListed = trust.namesListed;
        m_rank = CListOrder::rankColumn(sortBits.testFlag(SortKey::Address),
                                        sortBits.testFlag(SortKey::Metro));
        m_streamed = materialize();
    }
    if (!m_streamed)
        return query.requery(db, sortBits, m_full);
    m_full.clear();
    return {};
}

bool CListRows::materialize() {
    CDatabase& db = *m_db;
    db.exec(QByteArray("drop table if exists temp.list_match;"));
    if (db.exec(QByteArray("create temp table list_match(filial_id integer primary key);")) !=
            SQLITE_OK ||
        db.exec("insert or ignore into temp.list_match " + m_match + ";") != SQLITE_OK)
        return false;
    // A count that cannot be read sends the list down the full statement,
    // which then says what is wrong.
    const auto first = [](int& value) {
        return [&value](const CDbRow& row) { value = row.toInt(0); };
    };
    m_count = 0;
    int total = 0;
    if (!db.read(m_namesListed ? QByteArray("select count(*) from temp.list_match;")
                               : QByteArray("select count(*) from main.list_order k "
                                            "where k.filial_id in temp.list_match;"),
                 first(m_count))
             .ok() ||
        !db.read("select max(name_rank) from main.list_order;", first(total)).ok())
        return false;
    m_walk = m_count > kSortedAtMost || qint64(m_count) * kWalkDensity >= total;
    return true;
}

// The ranks turned out to lie: the list as the full statement gives it.
void CListRows::readFully() {
    m_streamed = false;
    m_pages.clear();
    m_texts.clear();
    if (const CDbStatus read = m_query.requery(*m_db, m_sortBits, m_full); !read.ok())
        m_pageFailure = read;
}

CDbZapisArray CListRows::first(int n) {
    CDbZapisArray rows;
    const bool streamed = m_streamed;
    for (int i = 0; i < qMin(n, size()); ++i)
        if (const CDbZapis* row = at(i))
            rows.append(*row);
    if (streamed && !m_streamed) {
        rows.clear();
        for (int i = 0; i < qMin(n, size()); ++i)
            rows.append(m_full[i]);
    }
    return rows;
}

void CListRows::useFullRows() {
    m_streamed = false;
    m_pages.clear();
    m_texts.clear();
}

void CListRows::clear() {
    m_full = CDbZapisArray();
    useFullRows();
}

int CListRows::size() const {
    return m_streamed ? m_count : int(m_full.size());
}

void CListRows::invalidate() {
    m_pages.clear();
    m_texts.clear();
}

CDbZapis* CListRows::at(int index) {
    if (index < 0 || index >= size())
        return nullptr;
    if (!m_streamed)
        return &m_full[index];
    const int page = index / kPageRows;
    if (!m_pages.contains(page) && !loadPage(page))
        return !m_streamed && index < size() ? &m_full[index] : nullptr;
    Page& p = m_pages[page];
    p.used = ++m_clock;
    const int i = index - page * kPageRows;
    return i < p.rows.size() ? &p.rows[i] : nullptr;
}

const CRowTextSet* CListRows::texts(int index) {
    CDbZapis* row = at(index);
    if (!row)
        return nullptr;
    const int id = row->filialId();
    auto found = m_texts.constFind(id);
    if (found == m_texts.constEnd()) {
        // The rows around it come along: the screen asks for them next.
        const int first = qMax(0, index - index % kPageRows);
        const int last = qMin(size(), first + kPageRows);
        QList<int> ids;
        for (int i = first; i < last; ++i) {
            const CDbZapis* r = at(i);
            if (r && !m_texts.contains(r->filialId()))
                ids << r->filialId();
        }
        if (!ids.contains(id))
            ids << id;
        if (m_texts.size() > kKeptPages * kPageRows)
            m_texts.clear();
        m_texts.insert(readTexts(*m_db, ids));
        found = m_texts.constFind(id);
        if (found == m_texts.constEnd())
            return nullptr;
    }
    row->m_hasMetro = found->m_hasMetro;
    return &*found;
}

bool CListRows::loadPage(int page) {
    const int pages = (m_count + kPageRows - 1) / kPageRows;
    m_lied = false;
    bool ok;
    if (m_pages.contains(page - 1) && !m_pages[page - 1].keys.isEmpty())
        ok = fetch(page, ">", m_pages[page - 1].keys.last(), 0);
    else if (m_pages.contains(page + 1) && !m_pages[page + 1].keys.isEmpty())
        ok = fetch(page, "<", m_pages[page + 1].keys.first(), 0);
    else if (page == 0)
        ok = fetch(page, ">", 0, 0);
    else if (page >= pages / 2)
        ok = fetch(page, "<", std::numeric_limits<qint64>::max(),
                   m_count - qMin(m_count, (page + 1) * kPageRows));
    else
        ok = fetch(page, ">", 0, page * kPageRows);
    if (!ok && materialize()) {
        // A rollback of the session drops the match set with it. The page
        // is read again from the start of the list: if it still comes short,
        // the ranks lie.
        m_pages.clear();
        m_lied = false;
        ok = fetch(page, ">", 0, page * kPageRows);
    }
    if (m_lied) {
        readFully();
        return false;
    }
    evict(page);
    return ok;
}

// Reads one page by key: after the key going forward, or before it going
// backward (then the rows come last first and are turned round).
bool CListRows::fetch(int page, const char* how, qint64 key, int offset) {
    const bool forward = how[0] == '>';
    const int first = page * kPageRows;
    const int want = qMin(kPageRows, m_count - first);
    if (want <= 0)
        return false;
    const QByteArray rank = "k." + m_rank;
    // The join order is spelt out: walking, the rank index leads and each
    // entry is tested against the match set; sorting, the match set leads.
    // Either way only the page's keys are found first, and the filial and its
    // organisation are read for those rows alone.
    const QByteArray from =
        m_walk ? "main.list_order k indexed by idx_list_order_" + m_rank +
                     " cross join temp.list_match m on (m.filial_id = k.filial_id)"
               : "temp.list_match m cross join main.list_order k on (k.filial_id = m.filial_id)";
    const QByteArray direction = forward ? "" : " desc";
    const QByteArray sql =
        "select 0, o.org_is_vip, a.filial_id, p.r, typeof(p.r) from (select k.filial_id "
        "as id, " +
        rank + " as r from " + from + " where " + rank + " " + how + " ?1 order by " +
        (m_walk ? "" : "+") + rank + direction +
        " limit ?2 offset ?3) p cross join filial_sprav a on (a.filial_id = "
        "p.id) cross join org_name_sprav o on (a.org_id = o.org_id) order by "
        "p.r" +
        direction + ";";
    CStatement st(*m_db, sql);
    const auto failed = [&] {
        m_pageFailure = {st.resultCode() == SQLITE_OK ? SQLITE_ERROR : st.resultCode(),
                         QString::fromUtf8(sqlite3_errmsg(m_db->handle()))};
        return false;
    };
    if (!st.isValid())
        return failed();
    st.bind(1, key).bind(2, want).bind(3, offset);
    Page p;
    bool ranks = true;
    while (st.step()) {
        CDbZapis z;
        z.m_rate = st.isNull(0) ? QStringLiteral("0") : st.text(0);
        z.m_vip = st.text(1);
        z.m_filialId = st.text(2);
        p.rows << z;
        // A key that is no whole number would be cut when the next page
        // starts after it.
        ranks = ranks && st.text(4) == QLatin1String("integer");
        p.keys << st.toInt64(3);
    }
    if (st.resultCode() != SQLITE_DONE)
        return failed();
    if (p.rows.size() != want || !ranks) {
        m_lied = true;
        return false;
    }
    if (!forward) {
        std::reverse(p.rows.begin(), p.rows.end());
        std::reverse(p.keys.begin(), p.keys.end());
    }
    p.used = ++m_clock;
    m_pages.insert(page, p);
    return true;
}

void CListRows::evict(int keep) {
    while (m_pages.size() > kKeptPages) {
        auto oldest = m_pages.end();
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it)
            if (it.key() != keep && (oldest == m_pages.end() || it->used < oldest->used))
                oldest = it;
        if (oldest == m_pages.end())
            break;
        m_pages.erase(oldest);
    }
}

QHash<int, CRowTextSet> CListRows::readTexts(CDatabase& db, const QList<int>& filialIds) {
    QHash<int, CRowTextSet> texts;
    if (filialIds.isEmpty())
        return texts;
    QByteArray ids;
    for (int id : filialIds)
        ids += (ids.isEmpty() ? "" : ", ") + QByteArray::number(id);
    // The same statements a row's texts take one by one, as columns.
    const QByteArray street = "from streets_sprav s inner join street_prefix_sprav p on "
                              "(s.street_prefix = p.street_prefix_id) where s.street_id = "
                              "coalesce(a.street_id, 1)";
    db.exec(QByteArray(
                "select a.filial_id, a.has_quot, b.filial_name, a.street_id, a.metro_id, b.house, "
                "(select m.metro_name||' ' from metro_sprav m where m.metro_id = a.metro_id), "
                "(select ' '||s.street_name||' '||p.street_prefix_name " +
                street + "), (select ', '||s.street_name||' '||p.street_prefix_name " + street +
                "), a.work_time, b.korpus from filial_sprav a inner join filial_name_sprav b on "
                "(a.filial_id = b.rowid) where a.filial_id in (" +
                ids + ");"),
            [&](const CDbRow& row) {
                CRowTextSet t;
                t.m_name = CRowTexts::displayName(row.text(2), row.toInt(1));
                t.m_hasMetro = !row.isNull(4);
                t.m_address = CRowTexts::composeAddress(
                    row.isNull(3) ? 1 : row.toInt(3), t.m_hasMetro, row.text(6), row.text(7),
                    row.text(8), row.toInt(5) > 0 ? row.text(5) : QString(), row.text(10));
                t.m_hours = CWorkTime(row.text(9));
                texts.insert(row.toInt(0), t);
            });
    // A filial the join does not find still shows what its statements give
    // for no row.
    for (int id : filialIds) {
        if (texts.contains(id))
            continue;
        CRowTextSet t;
        t.m_name = CRowTexts::name(db, id);
        t.m_address = CRowTexts::address(db, id, &t.m_hasMetro);
        t.m_hours = CRowTexts::workTime(db, id);
        texts.insert(id, t);
    }
    return texts;
}
