/*
 * Checks the SQL text that rubric, sub-rubric and keyword lists are built from, then runs lists
 * over a fixture of four filials and compares the rows that come back. The first two tests only
 * compare text and need no database. The fixture tests share one result array: requery replaces
 * its contents on each call, and rows() turns it into rate/vip/filial strings, so an expected list
 * shows both order and values.
 */
#include "listing/ListQuery.h"
#include "FixtureCity.h"
#include "TestEnv.h"
#include "data/Database.h"
#include "listing/DbZapis.h"
#include "listing/Favourites.h"
#include "listing/ListSql.h"
#include "listing/ListState.h"

#include <gtest/gtest.h>

namespace {

constexpr SortKeys kName = SortKey::Name;
constexpr SortKeys kRating = SortKey::Rating;
constexpr SortKeys kAddress = SortKey::Address;
constexpr SortKeys kMetro = SortKey::Metro;

// Each kind honours different keys: only RubricTable turns the rating key into a sort column,
// address and metro together become the single addr_metro_seq column, and OwnOrder ignores the
// keys. Spacing counts, since tails are compared byte for byte.
TEST(ListQuery, OrderTails) {
    const struct {
        ListKind kind;
        SortKeys bits;
        QByteArray tail;
    } cases[] = {
        {ListKind::RubricTable, kName, " , a.rowid;"},
        {ListKind::RubricTable, kName | kRating, " ,  a.rate desc, a.rowid;"},
        {ListKind::RubricTable, kName | kRating | kAddress,
         " ,  a.rate desc,  a.addr_seq, a.rowid;"},
        {ListKind::RubricTable, kName | kRating | kMetro,
         " ,  a.rate desc,  a.metro_seq, a.rowid;"},
        {ListKind::RubricTable, kName | kAddress | kMetro, " ,  a.addr_metro_seq, a.rowid;"},
        {ListKind::Filials, kName | kRating, " , b.filial_name;"},
        {ListKind::Filials, kName | kAddress, " ,  a.addr_seq, b.filial_name;"},
        {ListKind::Filials, kName | kAddress | kMetro | kRating,
         " ,  a.addr_metro_seq, b.filial_name;"},
        {ListKind::Keyword, kName | kMetro, " ,  a.metro_seq, c.filial_name;"},
        {ListKind::Keyword, kName | kRating, " , c.filial_name;"},
        {ListKind::OwnOrder, kName | kRating | kAddress | kMetro, " "},
        {ListKind::OwnOrder, kName, " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CListSql::orderTail(c.kind, c.bits), c.tail)
            << static_cast<int>(c.kind) << " / " << c.bits.toInt();
}

TEST(ListQuery, OpenersBaseStatements) {
    EXPECT_EQ(CListQuery::rubric(12).base(),
              "select a.rate, a.vip, a.filial_id from st.rubrika12 a order by a.vip%2 desc");
    EXPECT_EQ(CListQuery::rubric(12).kind(), ListKind::RubricTable);
    EXPECT_EQ(CListQuery::subrubric(5).base(),
              "select a.rate, a.vip, a.filial_id from st.podrubrika5 a order by a.vip%2 desc");
    EXPECT_EQ(CListQuery::subrubric(5).kind(), ListKind::RubricTable);
    EXPECT_EQ(CListQuery::keyword(17).base(),
              "select 0, o.org_is_vip, a.filial_id from filial_sprav a inner join "
              "filial_keyword_sprav b on (a.filial_id = b.filial_id) inner join filial_name_sprav "
              "c on (a.filial_id = c.rowid) inner join org_name_sprav o on (a.org_id = o.org_id) "
              "where b.keyword_id = 17 order by o.org_is_vip%2 desc");
    EXPECT_EQ(CListQuery::keyword(17).kind(), ListKind::Keyword);
    // The finished statement is the base with the order tail put straight after it, which is why
    // the tails of the sorted kinds open with a comma.
    EXPECT_EQ(CListQuery::rubric(12).statement(kName | kRating | kAddress),
              "select a.rate, a.vip, a.filial_id from st.rubrika12 a order by a.vip%2 desc ,  "
              "a.rate desc,  a.addr_seq, a.rowid;");
}

class ListRequeryTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int id = 1; id <= 4; ++id) {
            CFixtureCity::Filial f;
            f.id = id;
            f.name = QStringList{"", "Гамма", "Альфа", "Бета", "Дельта"}[id];
            // An odd vip lifts a row to the top of a list; the value 3 shows that the order goes
            // by vip%2 and not by equality with 1.
            f.orgVip = id == 4 ? 3 : 0;
            // Runs against the ids, so metro order after the vip (3, 2, 1) differs from name order
            // (2, 3, 1).
            f.metroSeq = 10 - id;
            m_city.filial(f);
        }
        m_city.rubric(12, "Кафе").keyword(17, "кафе");
        // Rows in the table's own order; filial 4 has no rating at all.
        m_city.st("insert into rubrika12 values (2, 0, 1, 3, 1, 1), (9, 1, 2, 2, 2, 2), "
                  "(5, 0, 3, 1, 3, 3), (null, 3, 4, 4, 4, 4);");
        for (int id = 1; id <= 4; ++id)
            m_city.filialKeyword(id, 17);
        ASSERT_TRUE(m_db.open(m_city.dbPath()));
        EXPECT_TRUE(m_db.attachDefaults(m_city.dir()).ok());
    }

    QStringList rows() const {
        QStringList out;
        for (const CDbZapis& z : m_rows)
            out << z.m_rate + "/" + z.m_vip + "/" + z.m_filialId;
        return out;
    }

    CTestEnv m_env;
    // Built in m_env's directory, so it must be declared after m_env.
    CFixtureCity m_city{m_env.dataDir()};
    CDatabase m_db;
    CDbZapisArray m_rows;
};

TEST_F(ListRequeryTest, FillsTheResultRowsInListOrder) {
    const CListQuery rubric = CListQuery::rubric(12);
    rubric.requery(m_db, kName, m_rows);
    // Odd vip first (1 and 3, in table order), then the rest; a NULL rate reads "0".
    EXPECT_EQ(rows(), QStringList({"9/1/2", "0/3/4", "2/0/1", "5/0/3"}));
    // Rating sorts inside each vip group: 9 before NULL, which SQLite puts last when descending,
    // then 5 before 2.
    rubric.requery(m_db, kName | kRating, m_rows);
    EXPECT_EQ(rows(), QStringList({"9/1/2", "0/3/4", "5/0/3", "2/0/1"}));
    rubric.requery(m_db, kName | kAddress, m_rows);
    EXPECT_EQ(rows(), QStringList({"9/1/2", "0/3/4", "5/0/3", "2/0/1"}));

    const CListQuery keyword = CListQuery::keyword(17);
    // The rating key changes nothing for a keyword list, so after filial 4 the names decide: Альфа
    // (2), Бета (3), Гамма (1).
    keyword.requery(m_db, kName | kRating, m_rows);
    EXPECT_EQ(rows(), QStringList({"0/3/4", "0/0/2", "0/0/3", "0/0/1"}));
    keyword.requery(m_db, kName | kMetro, m_rows);
    EXPECT_EQ(rows(), QStringList({"0/3/4", "0/0/3", "0/0/2", "0/0/1"}));
}

TEST_F(ListRequeryTest, OwnOrderListRunsUnchanged) {
    for (int id : {1, 4, 3, 2})
        ASSERT_TRUE(CFavourites::addFromGrid(m_db, id, 0).ok());
    // Newest first whatever the sort keys; the vip is the organisation's.
    CListQuery::favourites().requery(m_db, kName | kRating | kAddress | kMetro, m_rows);
    // Filial 4 stays third despite its odd vip: this list has no vip ordering.
    EXPECT_EQ(rows(), QStringList({"0/0/2", "0/0/3", "0/3/4", "0/0/1"}));
}

TEST_F(ListRequeryTest, FailingStatementLeavesTheListEmpty) {
    CListQuery::rubric(12).requery(m_db, kName, m_rows);
    ASSERT_FALSE(m_rows.isEmpty());
    // There is no table st.rubrika999, so the statement fails; the rows of the earlier call must
    // be gone, not left standing.
    CListQuery::rubric(999).requery(m_db, kName, m_rows);
    EXPECT_TRUE(m_rows.isEmpty());
}

} // namespace
