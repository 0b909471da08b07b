#include "listing/ListRows.h"

#include "listing/Favourites.h"

#include "data/Database.h"
#include "data/FirstFailure.h"
#include "data/ListOrder.h"
#include "data/Statement.h"
#include "listing/ListQuery.h"
#include "listing/ListSql.h"
#include "listing/ListState.h"
#include "listing/RowTexts.h"

#include <QDateTime>
#include <algorithm>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace {

// A match set denser than one row in this many is walked along the rank
// index; a sparser one is sorted, which then costs less than the walk.
constexpr int kWalkDensity = 50;
constexpr int kSortedAtMost = 20000;

CDbZapis rowOf(CStatement& st) {
    CDbZapis z;
    z.m_rate = st.isNull(0) ? QStringLiteral("0") : st.text(0);
    z.m_vip = st.text(1);
    z.m_filialId = st.text(2);
    return z;
}

// Reads one number; a read that fails says why.
CDbStatus readNumber(CDatabase& db, const QByteArray& sql, int& value) {
    return db.read(sql, [&value](const CDbRow& row) { value = row.toInt(0); });
}

} // namespace

CDbStatus CListRows::failure(int resultCode) const {
    return {resultCode == SQLITE_OK ? SQLITE_ERROR : resultCode,
            m_db && m_db->handle() ? QString::fromUtf8(sqlite3_errmsg(m_db->handle()))
                                   : QStringLiteral("no database")};
}

CDbStatus CListRows::open(CDatabase& db, const CListQuery& query, SortKeys sortBits) {
    m_db = &db;
    m_pages.clear();
    m_texts.clear();
    m_count = 0;
    m_countKnown = true;
    m_streamed = false;
    m_pageFailure = {};
    m_query = query;
    m_sortBits = sortBits;
    if (!query.failure().ok())
        return query.failure();
    const CDbValue<int> hours = db.readInt("select count(*) from sqlite_master where type = "
                                           "'table' and name = 'filial_hours';");
    if (!hours.ok())
        return hours.status();
    m_hoursTable = hours.value() > 0;
    const std::optional<QByteArray> match = CListSql::matchSet(query.source());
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
    if (m_streamed)
        return {};
    // The first window is the first screen; the count waits until asked.
    m_countKnown = false;
    if (fetchWindow(0))
        return {};
    CDbStatus failed = m_pageFailure;
    m_pageFailure = {};
    m_countKnown = true;
    m_count = 0;
    return failed;
}

bool CListRows::materialize() {
    CDatabase& db = *m_db;
    if (!db.read(CListSql::dropMatchTable(), {}).ok() ||
        !db.read(CListSql::createMatchTable(), {}).ok() ||
        !db.read(CListSql::fillMatchTable(m_match), {}).ok())
        return false;
    // A count that cannot be read sends the list to its windows, which then
    // say what is wrong.
    m_count = 0;
    int total = 0;
    if (!readNumber(db, CListSql::matchCount(m_namesListed), m_count).ok() ||
        !readNumber(db, CListSql::lastRank(), total).ok())
        return false;
    m_walk = m_count > kSortedAtMost || qint64(m_count) * kWalkDensity >= total;
    return true;
}

// The ranks turned out to lie: the list as its windows give it.
void CListRows::readByWindows() {
    m_streamed = false;
    m_pages.clear();
    m_texts.clear();
    m_count = 0;
    m_countKnown = false;
    if (fetchWindow(0))
        countRows();
}

CDbStatus CListRows::countRows() {
    if (m_countKnown)
        return {};
    if (!m_db)
        return failure(SQLITE_MISUSE);
    int count = 0;
    CDbStatus read = readNumber(*m_db, CListSql::count(m_query.source()), count);
    if (!read.ok()) {
        m_pageFailure = m_query.judged(*m_db, read);
        return read;
    }
    m_count = count;
    m_countKnown = true;
    return {};
}

CDbZapisArray CListRows::first(int n) {
    CDbZapisArray rows;
    for (int i = 0; i < n; ++i) {
        const CDbZapis* row = at(i);
        if (!row)
            break;
        rows.append(*row);
    }
    return rows;
}

void CListRows::clear() {
    m_pages.clear();
    m_pages.squeeze();
    m_texts.clear();
    m_texts.squeeze();
    m_streamed = false;
    m_count = 0;
    m_countKnown = true;
    m_query = {};
}

void CListRows::invalidate() {
    m_pages.clear();
    m_texts.clear();
}

CDbZapis* CListRows::at(int index) {
    if (index >= m_count && !m_countKnown)
        countRows();
    if (index < 0 || index >= m_count)
        return nullptr;
    const int page = index / kPageRows;
    if (!m_pages.contains(page) && !loadPage(page))
        return nullptr;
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
        CDbStatus read;
        QHash<int, CRowTextSet> page = readTexts(*m_db, ids, &read);
        if (read.ok() && m_query.source() == CListSource::history())
            read = addViewedTimes(page);
        if (read.ok() && m_hoursTable)
            read = addOpenStates(page);
        m_texts.insert(page);
        if (!read.ok())
            m_pageFailure = read;
        found = m_texts.constFind(id);
        if (found == m_texts.constEnd())
            return nullptr;
    }
    row->m_hasMetro = found->m_hasMetro;
    return &*found;
}

bool CListRows::loadPage(int page) {
    const bool ok = m_streamed ? loadRankedPage(page) : fetchWindow(page);
    if (ok)
        evict(page);
    return ok;
}

bool CListRows::loadRankedPage(int page) {
    const int pages = (m_count + kPageRows - 1) / kPageRows;
    m_lied = false;
    bool ok;
    if (m_pages.contains(page - 1) && !m_pages[page - 1].keys.isEmpty())
        ok = fetch(page, true, m_pages[page - 1].keys.last(), 0);
    else if (m_pages.contains(page + 1) && !m_pages[page + 1].keys.isEmpty())
        ok = fetch(page, false, m_pages[page + 1].keys.first(), 0);
    else if (page == 0)
        ok = fetch(page, true, 0, 0);
    else if (page >= pages / 2)
        ok = fetch(page, false, std::numeric_limits<qint64>::max(),
                   m_count - qMin(m_count, (page + 1) * kPageRows));
    else
        ok = fetch(page, true, 0, page * kPageRows);
    if (!ok && materialize()) {
        // A rollback of the session drops the match set with it. The page
        // is read again from the start of the list: if it still comes short,
        // the ranks lie.
        m_pages.clear();
        m_lied = false;
        ok = fetch(page, true, 0, page * kPageRows);
    }
    if (m_lied) {
        readByWindows();
        return m_pages.contains(page) || (page * kPageRows < m_count && fetchWindow(page));
    }
    return ok;
}

// Reads one page by key: after the key going forward, or before it going
// backward (then the rows come last first and are turned round).
bool CListRows::fetch(int page, bool forward, qint64 key, int offset) {
    const int want = qMin(kPageRows, m_count - page * kPageRows);
    if (want <= 0)
        return false;
    CStatement st(*m_db, CListSql::rankedPage(m_rank, m_walk, forward));
    if (!st.isValid()) {
        m_pageFailure = failure(st.resultCode());
        return false;
    }
    st.bind(1, key).bind(2, want).bind(3, offset);
    Page p;
    bool ranks = true;
    while (st.step()) {
        p.rows << rowOf(st);
        // A key that is no whole number would be cut when the next page
        // starts after it.
        ranks = ranks && st.text(4) == QLatin1String("integer");
        p.keys << st.toInt64(3);
    }
    if (st.resultCode() != SQLITE_DONE) {
        m_pageFailure = failure(st.resultCode());
        return false;
    }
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

// Reads one page of a list that is not streamed: a window of its statement.
// A page that comes short before the count is known gives the count.
bool CListRows::fetchWindow(int page) {
    CStatement st(*m_db, CListSql::window(m_query.source(), m_sortBits));
    if (!st.isValid()) {
        m_pageFailure = m_query.judged(*m_db, failure(st.resultCode()));
        return false;
    }
    st.bind(1, kPageRows).bind(2, page * kPageRows);
    Page p;
    while (st.step())
        p.rows << rowOf(st);
    if (st.resultCode() != SQLITE_DONE) {
        m_pageFailure = m_query.judged(*m_db, failure(st.resultCode()));
        return false;
    }
    if (!m_countKnown) {
        const int read = page * kPageRows + int(p.rows.size());
        m_count = qMax(m_count, read);
        m_countKnown = p.rows.size() < kPageRows;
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
// The history shows when each filial was viewed; a read that fails leaves
// the names and addresses shown and says why.
CDbStatus CListRows::addViewedTimes(QHash<int, CRowTextSet>& page) const {
    const CDbValue<QHash<int, qint64>> times = CFavourites::viewedTimes(*m_db, page.keys());
    for (auto it = times.value().constBegin(); it != times.value().constEnd(); ++it) {
        if (auto found = page.find(it.key()); found != page.end())
            found->m_viewedAt = it.value();
    }
    return times.status();
}

// The mark beside the hours strip: whether each filial is open now.
CDbStatus CListRows::addOpenStates(QHash<int, CRowTextSet>& page) const {
    const QDateTime now = QDateTime::currentDateTime();
    return m_db->read(CListSql::openStates(page.keys(), now.date().dayOfWeek() - 1,
                                           now.time().hour() * 60 + now.time().minute()),
                      [&](const CDbRow& row) {
                          if (auto found = page.find(row.toInt(0)); found != page.end())
                              found->m_open = row.toInt(1) ? 1 : 0;
                      });
}

QHash<int, CRowTextSet> CListRows::readTexts(CDatabase& db, const QList<int>& filialIds,
                                             CDbStatus* status) {
    QHash<int, CRowTextSet> texts;
    if (status)
        *status = {};
    if (filialIds.isEmpty())
        return texts;
    // The addresses take the directory's form, read once for the page.
    const CDbValue<CCityLocale> locale = CCityLocale::read(db);
    if (!locale.ok()) {
        if (status)
            *status = locale.status();
        return {};
    }
    const CDbStatus read = db.read(CListSql::rowTexts(filialIds), [&](const CDbRow& row) {
        CRowTextSet t;
        t.m_name = CRowTexts::displayName(row.text(2), row.toInt(1));
        t.m_hasMetro = !row.isNull(4);
        t.m_address = CRowTexts::composeAddress(
            locale.value(), row.isNull(3) ? 1 : row.toInt(3), t.m_hasMetro, row.text(6),
            row.text(7), row.text(8), row.toInt(5) > 0 ? row.text(5) : QString(), row.text(10));
        t.m_hours = CWorkTime(row.text(9));
        texts.insert(row.toInt(0), t);
    });
    if (!read.ok()) {
        if (status)
            *status = read;
        return {};
    }
    // A filial the join does not find still shows what its statements give
    // for no row.
    for (int id : filialIds) {
        if (texts.contains(id))
            continue;
        CRowTextSet t;
        const CDbValue<QString> name = CRowTexts::name(db, id);
        const CDbValue<QString> address = CRowTexts::address(db, id, &t.m_hasMetro);
        const CDbValue<CWorkTime> hours = CRowTexts::workTime(db, id);
        CDbFirstFailure failures;
        for (const CDbStatus* each : {&name.status(), &address.status(), &hours.status()})
            failures.keep(*each);
        if (!failures.ok()) {
            if (status)
                *status = failures.failure();
            return {};
        }
        t.m_name = name.value();
        t.m_address = address.value();
        t.m_hours = hours.value();
        texts.insert(id, t);
    }
    return texts;
}
