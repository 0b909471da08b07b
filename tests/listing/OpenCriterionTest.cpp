// "Открыто сейчас": the criterion over filial_hours, with other criteria and
// alone, and the list's mark, against the card's own reckoning.
#include "FixtureCity.h"
#include "SearchCity.h"
#include "TestEnv.h"
#include "cardmodel/OpenStatus.h"
#include "data/Database.h"
#include "data/DirectorySchema.h"
#include "listing/ListQuery.h"
#include "listing/ListRows.h"
#include "listing/ListSql.h"
#include "listing/QueryBuilder.h"

#include <QSet>
#include <gtest/gtest.h>

using Ids = QSet<int>;

namespace {

// Weeks of the search city's filials (7 has no rows: unknown).
const char* const kWeeks[] = {
    "пн-пт 09:00-21:00, сб 10:00-16:00, вс выходной", // 1
    "вс-чт 12:00-00:00, пт-сб 12:00-02:00",           // 2
    "круглосуточно",                                  // 3
    "закрыто",                                        // 4
    "ср-пн 10:30-18:00, вт выходной",                 // 5
    "пн-пт 09:00-13:00 и 14:00-18:00",                // 6
};

// Holds the criterion, which works on rows of filial_hours, against COpenStatus, which works on
// the card's text. Both sides start from kWeeks: the entry at index i belongs to filial i + 1, and
// filial 7 stays without rows.
class OpenCriterionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillSearchCity(m_city);
        m_city.main(CDirectorySchema::hoursTableSql());
        // The bound is the length of kWeeks and comes again where the expected ids are worked out,
        // so a week added to the array means changing both loops. The parsed week is dereferenced
        // at once, so the texts must be ones weekFromCardText can read.
        for (int i = 0; i < 6; ++i)
            for (const DirHours& h :
                 COpenStatus::rows(*COpenStatus::weekFromCardText(QString::fromUtf8(kWeeks[i]))))
                m_city.main(QStringLiteral("insert into filial_hours values(%1, %2, %3, %4);")
                                .arg(i + 1)
                                .arg(h.weekday)
                                .arg(h.from)
                                .arg(h.to));
        ASSERT_TRUE(m_db.open(m_city.dbPath()));
        EXPECT_TRUE(m_db.attachDefaults(m_city.dir()).ok());
    }

    Ids run(const CSearchCriteria& c) {
        const CSearchQuery q = CQueryBuilder(m_db).build(c);
        // "Open now" must count as a filled criterion even with nothing else given.
        EXPECT_FALSE(q.m_nothingFilled);
        EXPECT_TRUE(q.m_failure.ok());
        Ids ids;
        const QByteArray sql = CListSql::statement(q.m_source, SortKey::Name);
        // The filial's id is column 2 both with a rubric table and without one.
        const CDbStatus read = m_db.read(sql, [&](const CDbRow& row) { ids.insert(row.toInt(2)); });
        EXPECT_TRUE(read.ok()) << read.message.toStdString() << "\n" << sql.toStdString();
        return ids;
    }

    // A fixed moment keeps the results independent of the clock.
    static CSearchCriteria openAt(const char* when) {
        CSearchCriteria c;
        c.m_openNow = {true, QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate)};
        return c;
    }

    CTestEnv m_env;
    CFixtureCity m_city{m_env.dataDir()};
    CDatabase m_db;
};

// The list keeps exactly the filials the card calls open, at times that try
// the ends of ranges, past midnight and the week's end (2026-12-14 is a Monday).
TEST_F(OpenCriterionTest, AloneItKeepsWhatTheCardCallsOpen) {
    // At Monday 00:30 filial 2's Sunday range has ended at midnight, at Monday 13:30 filial 6 has
    // its break, and on Tuesday filial 5 has its day off. Saturday 01:59 still belongs to filial
    // 2's Friday range, which ends at 02:00; Sunday 01:00 belongs to its Saturday range.
    for (const char* when : {"2026-12-14T00:30", "2026-12-14T09:00", "2026-12-14T13:30",
                             "2026-12-15T11:00", "2026-12-18T20:59", "2026-12-19T01:59",
                             "2026-12-19T02:00", "2026-12-20T01:00", "2026-12-20T23:59"}) {
        SCOPED_TRACE(when);
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate);
        Ids expected;
        // The expected ids come from the texts without touching the database. Filial 7 can't get
        // in, so a filial of unknown hours must be left out by the criterion.
        for (int i = 0; i < 6; ++i)
            if (COpenStatus::isOpen(*COpenStatus::weekFromCardText(QString::fromUtf8(kWeeks[i])),
                                    at))
                expected.insert(i + 1);
        EXPECT_EQ(run(openAt(when)), expected);
    }
}

TEST_F(OpenCriterionTest, CombinesWithNameRubricAndKeywords) {
    const char* const monday = "2026-12-14T12:00"; // open: 1, 2, 3, 5, 6
    CSearchCriteria name = openAt(monday);
    name.m_name = {true, QStringLiteral("Ромашка")};
    EXPECT_EQ(run(name), Ids({1, 2}));
    CSearchCriteria rubric = openAt(monday);
    rubric.m_rubric = {true, 12};
    EXPECT_EQ(run(rubric), Ids({1, 3, 5}));
    CSearchCriteria brand = openAt("2026-12-14T13:30"); // 6 at its break
    brand.m_brand = {true, 9};
    // Brand 9 holds filials 3 and 4, and 4 is "закрыто", so 3 remains.
    EXPECT_EQ(run(brand), Ids({3}));
    CSearchCriteria keywords = openAt(monday);
    keywords.m_keywords = {true, QStringLiteral("банк")};
    EXPECT_EQ(run(keywords), Ids({2}));
    // Unchecked, it narrows nothing.
    CSearchCriteria off = openAt(monday);
    off.m_openNow.m_checked = false;
    off.m_rubric = {true, 12};
    EXPECT_EQ(run(off), Ids({1, 3, 5}));
}

// Round the clock is open, "закрыто" closed and no rows unknown, whatever
// the time the test runs at.
TEST_F(OpenCriterionTest, ListRowsCarryTheOpenMark) {
    QHash<int, int> marks;
    CSearchCriteria brand;
    brand.m_brand = {true, 9};
    CSearchCriteria street;
    // The brand brings filials 3 and 4; the street has to bring filial 7, the one without hours.
    street.m_street = {true, QStringLiteral("345"), 345};
    for (const CSearchCriteria& c : {brand, street}) {
        CListRows rows;
        ASSERT_TRUE(
            rows.open(m_db, CListQuery::search(CQueryBuilder(m_db).build(c)), SortKey::Name).ok());
        for (int i = 0; i < rows.size(); ++i) {
            const CRowTextSet* t = rows.texts(i);
            ASSERT_TRUE(t);
            marks.insert(rows.at(i)->filialId(), t->m_open);
        }
    }
    // The default -9 is no mark, so a filial missing from both lists fails here and is not taken
    // for the -1 of unknown hours.
    EXPECT_EQ(marks.value(3, -9), 1);
    EXPECT_EQ(marks.value(4, -9), 0);
    EXPECT_EQ(marks.value(7, -9), -1);
}

// Has no SetUp: the test fills the city itself and leaves out hoursTableSql(), so there is no
// filial_hours to read.
class OpenCriterionWithoutHours : public ::testing::Test {
protected:
    CTestEnv m_env;
    CFixtureCity m_city{m_env.dataDir()};
    CDatabase m_db;
};

// A directory from before hours were data: the criterion keeps nothing and
// rows carry no mark.
TEST_F(OpenCriterionWithoutHours, KeepsNothingAndMarksNothing) {
    fillSearchCity(m_city);
    ASSERT_TRUE(m_db.open(m_city.dbPath()));
    EXPECT_TRUE(m_db.attachDefaults(m_city.dir()).ok());
    CSearchCriteria c;
    c.m_openNow = {true, QDateTime::currentDateTime()};
    c.m_rubric = {true, 12};
    const CSearchQuery q = CQueryBuilder(m_db).build(c);
    // The absent table is no failure: the build succeeds and the statement still runs, giving no
    // rows.
    ASSERT_TRUE(q.m_failure.ok());
    int n = 0;
    EXPECT_TRUE(
        m_db.read(CListSql::statement(q.m_source, SortKey::Name), [&](const CDbRow&) { ++n; })
            .ok());
    EXPECT_EQ(n, 0);
    CListRows rows;
    ASSERT_TRUE(rows.open(m_db, CListQuery::rubric(12), SortKey::Name).ok());
    // Makes sure there is a first row before texts(0) is dereferenced.
    ASSERT_GT(rows.size(), 0);
    EXPECT_EQ(rows.texts(0)->m_open, -1);
}

} // namespace
