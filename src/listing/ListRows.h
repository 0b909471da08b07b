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
#include <optional>

class CDatabase;

// The texts a row shows, read for a whole page of rows at once.
struct CRowTextSet {
    QString m_name;
    QString m_address;
    bool m_hasMetro = false;
    CWorkTime m_hours;
};

// The rows of the list that is shown, as the grid reads them. A search over
// the filials of a directory that carries list ranks (CListOrder) is read a
// page at a time in list order: the count comes from the match set, and a
// page is found by walking the rank index from a neighbouring page's key, so
// the first screen costs the same whatever the result's size and memory stays
// flat. Every other list, or a directory without the ranks or with ranks
// that do not hold (CListOrder::trusted), runs the full statement into the
// full rows this holds, and reads those. A page that comes back with fewer
// rows than the count promised, or with keys that are no ranks, shows the
// ranks lied after all: the list is then read again the full way, and its
// size may change.
class CListRows {
public:
    // Rows fetched per statement; a screen shows ten.
    static constexpr int kPageRows = 30;
    // Pages kept around the place last read.
    static constexpr int kKeptPages = 8;

    // Opens the list in its order for the sort bits: streamed when it can be,
    // otherwise the full statement. A list that could not be read is empty
    // and the status says why.
    CDbStatus open(CDatabase& db, const CListQuery& query, SortKeys sortBits);
    // The rows are the full statement's, already in the full rows (the
    // favourites and history refreshes).
    void useFullRows();
    // The rows a full statement fills.
    CDbZapisArray& fullRows() { return m_full; }
    const CDbZapisArray& fullRows() const { return m_full; }
    // No rows at all, and the memory of the last list given back.
    void clear();

    bool streamed() const { return m_streamed; }
    int size() const;
    // The row at an index, fetched with its page when needed; null past the
    // end or when the page cannot be read. Valid until the next fetch.
    CDbZapis* at(int index);
    // The first rows of the list, at most n, as at() reads them; when the
    // list falls back to the full statement on the way, they are the full
    // statement's.
    CDbZapisArray first(int n);
    // The row's texts, read with its page; null as for at().
    const CRowTextSet* texts(int index);
    // The last page of a streamed list that could not be read, and why
    // (cleared by open()).
    const CDbStatus& pageFailure() const { return m_pageFailure; }
    // Forgets the cached pages and texts: a rating or an edit may have moved
    // or changed rows.
    void invalidate();

    // The streamed statements, for the tools and the tests. The first page's
    // statement takes the key to start after (?1) and the row count (?2).
    static std::optional<QByteArray> matchSet(const CListQuery& query);

    // The texts of a batch of filials, by filial id, in one statement.
    static QHash<int, CRowTextSet> readTexts(CDatabase& db, const QList<int>& filialIds);

private:
    struct Page {
        QList<CDbZapis> rows;
        QList<qint64> keys;
        quint64 used = 0;
    };
    bool materialize();
    bool loadPage(int page);
    bool fetch(int page, const char* how, qint64 key, int offset);
    void readFully();
    void evict(int keep);

    CDatabase* m_db = nullptr;
    CListQuery m_query;
    SortKeys m_sortBits = SortKey::Name;
    CDbZapisArray m_full;
    bool m_streamed = false;
    int m_count = 0;
    bool m_walk = true;
    bool m_namesListed = false;
    bool m_lied = false;
    QByteArray m_rank;
    QByteArray m_match;
    QHash<int, Page> m_pages;
    QHash<int, CRowTextSet> m_texts;
    quint64 m_clock = 0;
    CDbStatus m_pageFailure;
};
