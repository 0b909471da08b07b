#include "FixtureCity.h"
#include "TestEnv.h"
#include "data/Database.h"
#include "listing/DbZapis.h"
#include "listing/Favourites.h"
#include "listing/ListQuery.h"
#include "listing/ListRows.h"
#include "listing/ListState.h"
#include "listing/QueryBuilder.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

// The lists that are not streamed along the ranks (rubric and sub-rubric
// lists with or without criteria, keyword lists, favourites, history) are
// read a window at a time: the first window needs no count, and every row
// read through the windows is the full statement's, in its order.

namespace {

constexpr int kFilials = 75;

class ListPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_city.main("begin;");
        m_city.st("begin;");
        m_city.street(345, "Садовая", 0);
        for (int id = 1; id <= kFilials; ++id) {
            // Names that tie in pairs, and orders that run against the ids.
            m_city.filial({.id = id,
                           .name = QStringLiteral("Фирма %1").arg(id / 2, 2, 10, QLatin1Char('0')),
                           .streetId = id % 4 ? 345 : 0,
                           .orgVip = id % 7 == 0 ? 1 : 0,
                           .addrSeq = kFilials - id,
                           .metroSeq = id % 10});
        }
        m_city.rubric(10, "Аптеки").subrubric(20, 10, "Оптика").keyword(31, "линзы");
        for (int id = 1; id <= kFilials; ++id) {
            m_city.inRubric(10, id, id % 5, id % 7 == 0 ? 1 : 0);
            if (id % 2)
                m_city.inSubrubric(20, id, id % 3);
            if (id % 9)
                m_city.filialKeyword(id, 31);
        }
        m_city.main("commit;");
        m_city.st("commit;");
        ASSERT_TRUE(m_db.open(m_city.dbPath()));
        ASSERT_TRUE(m_db.attachDefaults(m_city.dir()).ok());
        for (int id = 1; id <= 70; id += 1) {
            ASSERT_TRUE(CFavourites::addFromGrid(m_db, (id * 13) % kFilials + 1, 0).ok());
            ASSERT_TRUE(CFavourites::recordViewed(m_db, (id * 7) % kFilials + 1, 0).ok());
        }
    }

    QList<int> full(const CListQuery& list, SortKeys sortBits) {
        CDbZapisArray rows;
        EXPECT_TRUE(list.requery(m_db, sortBits, rows).ok());
        QList<int> ids;
        for (const CDbZapis& z : rows)
            ids << z.filialId();
        return ids;
    }

    // The same rows once each in the same order; filials whose names tie
    // (keyword lists end their order with the name) may come in any order
    // among themselves, so there the rows are compared as a set, with the
    // odd vips first.
    static void expectSameList(QList<int> read, QList<int> expected, ListKind kind) {
        if (kind != ListKind::Keyword) {
            EXPECT_EQ(read, expected);
            return;
        }
        EXPECT_EQ(QSet<int>(read.begin(), read.end()).size(), read.size());
        const auto vipFirst = [](const QList<int>& ids) {
            QList<bool> odd;
            for (int id : ids)
                odd << (id % 7 == 0);
            return odd;
        };
        EXPECT_EQ(vipFirst(read), vipFirst(expected));
        std::sort(read.begin(), read.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(read, expected);
    }

    CListQuery search(const CSearchCriteria& c) {
        const CSearchQuery q = CQueryBuilder(m_db).build(c);
        EXPECT_TRUE(q.m_failure.ok());
        EXPECT_FALSE(q.m_nothingFilled);
        return CListQuery::search(q);
    }

    CTestEnv m_env;
    CFixtureCity m_city{m_env.dataDir()};
    CDatabase m_db;
};

TEST_F(ListPagesTest, EveryListReadByWindowsGivesTheFullStatementsRows) {
    const struct {
        const char* what;
        CListQuery list;
    } lists[] = {
        {"rubric", CListQuery::rubric(10)},
        {"sub-rubric", CListQuery::subrubric(20)},
        {"rubric and street", search({.m_street = {true, "Садовая", 345}, .m_rubric = {true, 10}})},
        {"keyword", CListQuery::keyword(31)},
        {"favourites", CListQuery::favourites()},
        {"history", CListQuery::history()},
    };
    const SortKeys sorts[] = {SortKey::Name, SortKey::Name | SortKey::Rating | SortKey::Address,
                              SortKey::Name | SortKey::Metro};
    CListRows rows;
    for (const auto& l : lists) {
        for (const SortKeys sortBits : sorts) {
            SCOPED_TRACE(std::string(l.what) + ", sort " + std::to_string(sortBits.toInt()));
            const QList<int> expected = full(l.list, sortBits);
            ASSERT_GT(expected.size(), CListRows::kPageRows);
            ASSERT_TRUE(rows.open(m_db, l.list, sortBits).ok());
            EXPECT_FALSE(rows.streamed());
            // The first window is there; the count is not read yet.
            EXPECT_FALSE(rows.countKnown());
            EXPECT_EQ(rows.size(), CListRows::kPageRows);
            QList<int> down;
            for (int i = 0; i < expected.size(); ++i)
                if (const CDbZapis* z = rows.at(i))
                    down << z->filialId();
            EXPECT_TRUE(rows.countKnown());
            EXPECT_EQ(rows.size(), expected.size());
            expectSameList(down, expected, l.list.kind());
            EXPECT_EQ(rows.at(expected.size()), nullptr);
            // From the end up, with every page read afresh.
            rows.invalidate();
            QList<int> up;
            for (int i = expected.size() - 1; i >= 0; --i)
                if (const CDbZapis* z = rows.at(i))
                    up.prepend(z->filialId());
            expectSameList(up, expected, l.list.kind());
            EXPECT_TRUE(rows.pageFailure().ok());
        }
    }
}

// A count or a page that cannot be read is a failure the list shows, never
// a shorter list.
TEST_F(ListPagesTest, ACountOrPageThatFailsSaysWhy) {
    CListRows rows;
    ASSERT_TRUE(rows.open(m_db, CListQuery::rubric(10), SortKey::Name).ok());
    ASSERT_NE(rows.at(0), nullptr);
    ASSERT_TRUE(m_db.run(QByteArray("drop table st.rubrika10;")).ok());
    const CDbStatus counted = rows.countRows();
    EXPECT_FALSE(counted.ok());
    EXPECT_TRUE(counted.message.contains("rubrika10")) << counted.message.toStdString();
    EXPECT_FALSE(rows.countKnown());
    EXPECT_EQ(rows.size(), CListRows::kPageRows);
    EXPECT_FALSE(rows.pageFailure().ok());

    ASSERT_TRUE(rows.open(m_db, CListQuery::keyword(31), SortKey::Name).ok());
    ASSERT_TRUE(rows.countRows().ok());
    ASSERT_TRUE(m_db.run(QByteArray("drop table filial_keyword_sprav;")).ok());
    EXPECT_EQ(rows.at(CListRows::kPageRows + 1), nullptr);
    EXPECT_FALSE(rows.pageFailure().ok());
    // Opening it again fails outright.
    EXPECT_FALSE(rows.open(m_db, CListQuery::keyword(31), SortKey::Name).ok());
    EXPECT_EQ(rows.size(), 0);
}

} // namespace
