#include "CitySession.h"
#include "data/Database.h"
#include "data/LocalEdits.h"
#include "listing/DbZapis.h"
#include "listing/Favourites.h"
#include "listing/ListModel.h"

#include <QHash>
#include <QList>
#include <gtest/gtest.h>

namespace {

class HistoryTest : public CitySessionTest {
protected:
    // The list the refreshes fill, as the list page's model.
    CListModel m_list;

    // filial ids by seq, oldest first, and the seqs themselves
    QList<int> stored(const char* table) {
        QList<int> out;
        EXPECT_TRUE(db().read(CDatabase::format("select filial_id from l.%s order by seq;", table),
                              [&out](const CDbRow& r) { out << r.toInt(0); })
                        .ok());
        return out;
    }
    QList<int> seqs(const char* table) {
        QList<int> out;
        EXPECT_TRUE(db().read(CDatabase::format("select seq from l.%s order by seq;", table),
                              [&out](const CDbRow& r) { out << r.toInt(0); })
                        .ok());
        return out;
    }
    static QList<int> oneTo(int n) {
        QList<int> out;
        for (int i = 1; i <= n; ++i)
            out << i;
        return out;
    }
    QList<int> shown() {
        QList<int> out;
        for (const CDbZapis& z : m_list.rows().fullRows())
            out << z.filialId();
        return out;
    }
};

TEST_F(HistoryTest, ReopenedFilialMovesToTheTop) {
    for (int f : {1, 2, 3, 4})
        CFavourites::recordViewed(db(), f, 0);
    CFavourites::recordViewed(db(), 2, 1);
    EXPECT_EQ(stored("last_sprav"), (QList<int>{1, 3, 4, 2}));
    EXPECT_EQ(seqs("last_sprav"), oneTo(4));
    // The newest already on top stays there.
    CFavourites::recordViewed(db(), 2, 1);
    EXPECT_EQ(stored("last_sprav"), (QList<int>{1, 3, 4, 2}));
}

TEST_F(HistoryTest, FullHistoryDropsTheOldestOrMovesTheReopened) {
    for (int f = 1; f <= CFavourites::kCapacity; ++f)
        CFavourites::recordViewed(db(), f, 0);
    CFavourites::recordViewed(db(), 500, 2); // the 101st
    QList<int> expected = oneTo(CFavourites::kCapacity).mid(1);
    expected << 500;
    EXPECT_EQ(stored("last_sprav"), expected);
    EXPECT_EQ(seqs("last_sprav"), oneTo(CFavourites::kCapacity));

    CFavourites::recordViewed(db(), 40, 0); // already there: moves, nothing drops
    expected.removeOne(40);
    expected << 40;
    EXPECT_EQ(stored("last_sprav"), expected);
    EXPECT_EQ(seqs("last_sprav"), oneTo(CFavourites::kCapacity));
}

TEST_F(HistoryTest, WritesAreCommittedAtOnce) {
    CFavourites::recordViewed(db(), 7, 0);
    CFavourites::addFromGrid(db(), 8, 1);
    CDatabase other;
    ASSERT_TRUE(other.open(m_city.dbPath()));
    EXPECT_TRUE(other.attachDefaults(m_city.dir()).ok());
    EXPECT_EQ(other.readInt("select filial_id from l.last_sprav;").valueOr(-1), 7);
    EXPECT_EQ(other.readInt("select seq from l.mem_sprav where filial_id = 8;").valueOr(-1), 1);
    EXPECT_TRUE(other.endStanding().ok());
}

// Removals anywhere in a full list, then additions past 100: every new
// favourite is kept, the oldest go first, and seq runs 1 to N throughout.
TEST_F(HistoryTest, FavouritesRemovalsThenAdditionsLoseNothing) {
    for (int f = 1; f <= CFavourites::kCapacity; ++f)
        CFavourites::addFromGrid(db(), f, 0);
    for (int f : {1, 50, 100})
        CFavourites::remove(db(), f);
    EXPECT_EQ(seqs("mem_sprav"), oneTo(97));
    for (int f = 201; f <= 206; ++f)
        CFavourites::addFromCard(db(), f, 0);
    QList<int> expected = oneTo(CFavourites::kCapacity);
    for (int f : {1, 50, 100, 2, 3, 4})
        expected.removeOne(f);
    for (int f = 201; f <= 206; ++f)
        expected << f;
    EXPECT_EQ(stored("mem_sprav"), expected);
    EXPECT_EQ(seqs("mem_sprav"), oneTo(CFavourites::kCapacity));
}

// Only the list that is shown follows a change: the favourites in grid mode
// 0, the history in grid mode -1, both newest first.
TEST_F(HistoryTest, RefreshFollowsTheGridMode) {
    for (int id : {5, 6})
        m_city.filial({.id = id, .orgId = 100 + id, .name = "Кафе", .orgVip = id - 4});
    CFavourites::addFromGrid(db(), 5, 0);
    CFavourites::addFromGrid(db(), 6, 0);
    CFavourites::recordViewed(db(), 6, 0);
    CFavourites::recordViewed(db(), 5, 0);

    struct Case {
        GridMode mode;
        QList<int> afterFavourites;
        QList<int> afterHistory;
    };
    const Case cases[] = {{GridMode::Favourites, {6, 5}, {6, 5}},
                          {GridMode::History, {}, {5, 6}},
                          {GridMode::List, {}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        m_list.state().m_gridMode = c.mode;
        m_list.rows().clear();
        EXPECT_TRUE(m_list.refreshFavourites(db()).ok());
        EXPECT_EQ(shown(), c.afterFavourites);
        EXPECT_TRUE(m_list.refreshHistory(db()).ok());
        EXPECT_EQ(shown(), c.afterHistory);
    }
    // The vip comes from each filial's own organisation.
    m_list.state().m_gridMode = GridMode::History;
    ASSERT_TRUE(m_list.refreshHistory(db()).ok());
    const CDbZapisArray rows = m_list.rows().fullRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].vip(), Vip::First);
    EXPECT_EQ(rows[1].vip(), Vip::Second);
}

// local.db keeps when each filial was viewed in a table of its own, which
// an older local.db gains at start beside the history's own three columns.
// A local.db without it keeps its history without times. Clearing empties
// both.
TEST_F(HistoryTest, ViewedTimesAndClearing) {
    for (int id : {5, 6, 7})
        m_city.filial({.id = id, .orgId = 100 + id, .name = "Кафе"});
    // The fixture's local.db is made as every earlier one was.
    EXPECT_FALSE(CLocalHistory::keepsViewedTime(db()).value());
    ASSERT_TRUE(CLocalHistory::addTimeTable(db()).ok());
    ASSERT_TRUE(CLocalHistory::keepsViewedTime(db()).value());
    EXPECT_TRUE(CLocalHistory::addTimeTable(db()).ok()); // there already: nothing to do
    EXPECT_EQ(count("select count(*) from pragma_table_info('last_sprav', 'l');"), 3);

    ASSERT_TRUE(CFavourites::recordViewed(db(), 5, 0, 1700000000).ok());
    ASSERT_TRUE(CFavourites::recordViewed(db(), 6, 0, 1700000600).ok());
    ASSERT_TRUE(CFavourites::recordViewed(db(), 5, 0, 1700001200).ok()); // again: the later time
    const CDbValue<QHash<int, qint64>> times = CFavourites::viewedTimes(db(), {5, 6, 7});
    ASSERT_TRUE(times.ok());
    EXPECT_EQ(times.value(), (QHash<int, qint64>{{5, 1700001200}, {6, 1700000600}}));
    // The history list's rows carry them; other lists do not ask.
    m_list.state().m_gridMode = GridMode::History;
    ASSERT_TRUE(m_list.refreshHistory(db()).ok());
    ASSERT_NE(m_list.rows().texts(0), nullptr);
    EXPECT_EQ(m_list.rows().texts(0)->m_viewedAt, 1700001200);
    EXPECT_EQ(m_list.rows().texts(1)->m_viewedAt, 1700000600);

    ASSERT_TRUE(CFavourites::clearHistory(db()).ok());
    EXPECT_EQ(count("select count(*) from l.last_sprav;"), 0);
    EXPECT_EQ(count("select count(*) from l.last_time;"), 0);

    // A local.db that could not take the table.
    ASSERT_TRUE(db().run("drop table l.last_time;").ok());
    ASSERT_TRUE(db().commit().ok());
    EXPECT_FALSE(CLocalHistory::keepsViewedTime(db()).value());
    EXPECT_TRUE(CFavourites::recordViewed(db(), 7, 0, 1700002000).ok());
    EXPECT_EQ(stored("last_sprav"), (QList<int>{7}));
    const CDbValue<QHash<int, qint64>> none = CFavourites::viewedTimes(db(), {7});
    EXPECT_TRUE(none.ok());
    EXPECT_TRUE(none.value().isEmpty());
    EXPECT_TRUE(CFavourites::clearHistory(db()).ok());
    EXPECT_EQ(count("select count(*) from l.last_sprav;"), 0);
}

// A write refused (a local.db that takes no write) clears nothing and says
// why.
TEST_F(HistoryTest, ARefusedClearKeepsTheHistory) {
    CFavourites::recordViewed(db(), 3, 0);
    ASSERT_TRUE(db().run("pragma query_only = 1;").ok());
    EXPECT_FALSE(CFavourites::clearHistory(db()).ok());
    ASSERT_TRUE(db().run("pragma query_only = 0;").ok());
    EXPECT_EQ(stored("last_sprav"), (QList<int>{3}));
}

} // namespace
