#pragma once

#include "data/DbStatus.h"
#include "listing/DbZapis.h"
#include "listing/ListQuery.h"
#include "listing/ListState.h"
#include "text/WorkTime.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class CDatabase;

// The texts a row shows, read for a whole page of rows at once.
struct CRowTextSet {
    QString m_name;
    QString m_address;
    bool m_hasMetro = false;
    CWorkTime m_hours;
    // History rows: when the filial was last viewed, in seconds since the
    // epoch; 0 when local.db keeps no time for it.
    qint64 m_viewedAt = 0;
    // Open at the time the page was read: 1 open, 0 closed, -1 hours unknown.
    int m_open = -1;
};

// The rows of the list that is shown, as the grid reads them: every list is
// read a page at a time, so the first screen never waits for the whole list.
//
// A search over the filials of a directory that carries list ranks
// (CListOrder) is streamed: the count comes from the match set, and a page
// is found by walking the rank index from a neighbouring page's key, so the
// first screen costs the same whatever the result's size and memory stays
// flat. Every other list, or a directory without the ranks or with ranks
// that do not hold (CListOrder::trusted), reads a window of its statement
// per page; its count is a statement of its own, made when someone asks
// (countRows), so that the rows can be shown first. A streamed page that
// comes back with fewer rows than the count promised, or with keys that are
// no ranks, shows the ranks lied after all: the list is then read by
// windows, and its size may change.
class CListRows {
public:
    // Rows fetched per statement; a screen shows ten.
    static constexpr int kPageRows = 30;
    // Pages kept around the place last read.
    static constexpr int kKeptPages = 8;

    // Opens the list in its order for the sort bits and reads its first
    // page. A list that could not be read is empty and the status says why.
    CDbStatus open(CDatabase& db, const CListQuery& query, SortKeys sortBits);
    // No rows at all, and the memory of the last list given back.
    void clear();

    // Read along the list ranks.
    bool streamed() const { return m_streamed; }
    // Whether the count is known; until it is, size() is the rows read so
    // far.
    bool countKnown() const { return m_countKnown; }
    int size() const { return m_count; }
    // Makes the count known; a count that cannot be read leaves the size
    // as it was and says why (also in pageFailure()).
    CDbStatus countRows();
    // The row at an index, fetched with its page when needed; null past the
    // end or when the page cannot be read. An index past the rows read while
    // the count is not known counts them first. Valid until the next fetch.
    CDbZapis* at(int index);
    // The first rows of the list, at most n, as at() reads them.
    CDbZapisArray first(int n);
    // Every row of the list, read through its pages (the tools and the
    // tests; the grid reads by index).
    CDbZapisArray fullRows() { return first(countRows().ok() ? m_count : 0); }
    // The row's texts, read with its page; null as for at().
    const CRowTextSet* texts(int index);
    // The last page of the list that could not be read, and why (cleared
    // by open()).
    const CDbStatus& pageFailure() const { return m_pageFailure; }
    // Forgets the cached pages and texts: a rating or an edit may have moved
    // or changed rows.
    void invalidate();

    // The texts of a batch of filials, by filial id, in one statement; none
    // when it cannot be read (status then says why).
    static QHash<int, CRowTextSet> readTexts(CDatabase& db, const QList<int>& filialIds,
                                             CDbStatus* status = nullptr);

private:
    struct Page {
        QList<CDbZapis> rows;
        QList<qint64> keys;
        quint64 used = 0;
    };
    bool materialize();
    CDbStatus addViewedTimes(QHash<int, CRowTextSet>& page) const;
    CDbStatus addOpenStates(QHash<int, CRowTextSet>& page) const;
    bool loadPage(int page);
    bool loadRankedPage(int page);
    bool fetch(int page, bool forward, qint64 key, int offset);
    bool fetchWindow(int page);
    CDbStatus failure(int resultCode) const;
    void readByWindows();
    void evict(int keep);

    CDatabase* m_db = nullptr;
    CListQuery m_query;
    SortKeys m_sortBits = SortKey::Name;
    bool m_streamed = false;
    int m_count = 0;
    bool m_countKnown = true;
    bool m_walk = true;
    bool m_namesListed = false;
    bool m_lied = false;
    bool m_hoursTable = false;
    QByteArray m_rank;
    QByteArray m_match;
    QHash<int, Page> m_pages;
    QHash<int, CRowTextSet> m_texts;
    quint64 m_clock = 0;
    CDbStatus m_pageFailure;
};
