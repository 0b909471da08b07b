/*
 * Checks the SQL that CQueryBuilder makes from search criteria, both as exact text and by the
 * filials it finds in a small city database. A test fills a CSearchCriteria, build() turns it into
 * a CSearchQuery, and run() executes that through CListSql as the list does. Building is not free
 * of effects: a telephone criterion fills the temporary table phone_search_sprav on the
 * connection, and the finished statement reads it later, so a query has to be run before another
 * telephone search is built. The remaining tests cover typed text that looks like SQL or full-text
 * operators, directories with a city code or folded names, and lookups that fail.
 */
#include "listing/QueryBuilder.h"
#include "FixtureCity.h"
#include "SearchCity.h"
#include "TestEnv.h"
#include "data/Database.h"
#include "data/DirectorySchema.h"
#include "listing/ListQuery.h"
#include "listing/ListRows.h"
#include "listing/ListSql.h"
#include "listing/ListState.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

using Ids = QSet<int>;

namespace {

// The list's statement without its order tail, as the list runs it.
QString textOf(const CSearchQuery& q) {
    // The base still ends in "order by ...vip%2 desc", so the expected texts include that part;
    // what is missing is the tail that statement() adds for the sort key.
    return QString::fromUtf8(CListSql::base(q.m_source));
}

CSearchCriteria::Text on(const QString& text) {
    return {true, text};
}
// The number also serves as the text, because a choice whose text is blank counts as not filled,
// whatever its id.
CSearchCriteria::Choice pick(int id) {
    return {true, QString::number(id), id};
}
CSearchCriteria::Selection sel(int id) {
    return {true, id};
}

// The start of the statement when no rubric, sub-rubric or brand is given. The constant 0 takes
// the place that a.rate has in the rubric form, so both forms give three columns with the filial's
// id last. The aliases a, o and b are used by the conditions that the tests append.
const QString kAllFilials =
    "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
    "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid)";

// GoogleTest makes a new fixture object for each test, so filials added, rows changed or tables
// dropped by one test are not there for the next.
class QueryBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillSearchCity(m_city);
        ASSERT_TRUE(m_db.open(m_city.dbPath()));
        EXPECT_TRUE(m_db.attachDefaults(m_city.dir()).ok());
    }

    // Uses a new builder for each call, so what carries over from one search to the next lives in
    // the connection m_db, such as the temporary telephone table.
    CSearchQuery build(const CSearchCriteria& c) { return CQueryBuilder(m_db).build(c); }

    // Runs the query as the list page does, with its order tail; a statement
    // that SQLite refuses fails the test.
    Ids run(const CSearchQuery& q) {
        Ids ids;
        EXPECT_FALSE(q.m_nothingFilled);
        const QByteArray sql = CListSql::statement(q.m_source, SortKey::Name);
        // Column 2 is the filial's id in both statement forms. The ids go into a set, so the order
        // of the rows plays no part in the comparison.
        const CDbStatus read = m_db.read(sql, [&](const CDbRow& row) { ids.insert(row.toInt(2)); });
        EXPECT_TRUE(read.ok()) << read.message.toStdString() << "\n" << sql.toStdString();
        return ids;
    }

    // Needs a telephone search built before it: the table is created by that build, and without it
    // the read fails the test.
    Ids phoneTable() {
        Ids ids;
        EXPECT_TRUE(m_db.read(QByteArray("select filial_id from phone_search_sprav;"),
                              [&](const CDbRow& row) { ids.insert(row.toInt(0)); })
                        .ok());
        return ids;
    }

    // The order of these members matters: m_city is initialised from m_env.dataDir(), and as
    // members are destroyed in reverse, m_db goes before the city and the environment whose files
    // it has open.
    CTestEnv m_env;
    CFixtureCity m_city{m_env.dataDir()};
    CDatabase m_db;
};

// One search with its exact text, the kind of list it makes and the filials it finds. The text
// pins the form, and the found ids show that SQLite reads that form as meant.
struct Example {
    const char* what;
    CSearchCriteria criteria;
    QString text;
    ListKind kind;
    Ids found;
};

TEST_F(QueryBuilderTest, WorkedExamplesCharacterForCharacter) {
    // The comparison is exact, so the order of joins and conditions counts. A rubric, sub-rubric
    // or brand makes its own table in st the main one, with alias a. With sub-rubric 5 and brand 9
    // together, podrubrika5 is the main table and podrubrika9 joins as a1, so a filial must be in
    // both. The tables c and b are joined as the conditions need them: c for the street, b for the
    // name and house. Designated initialisers must follow the order in which CSearchCriteria
    // declares its fields.
    const Example examples[] = {
        {"name",
         {.m_name = on("Ромашка")},
         kAllFilials + " where filial_name match 'ромашка* OR Ромашка* OR ромашка* OR РОМАШКА*' "
                       "order by o.org_is_vip%2 desc",
         ListKind::Filials,
         {1, 2}},
        {"rubric and street",
         {.m_street = pick(345), .m_rubric = sel(12)},
         "select distinct a.rate, a.vip, a.filial_id from st.rubrika12 a inner join filial_sprav "
         "c on (a.filial_id = c.filial_id) where street_id=345 order by a.vip%2 desc",
         ListKind::RubricTable,
         {1, 3, 5}},
        {"rubric and house",
         {.m_house = on("7"), .m_rubric = sel(12)},
         "select distinct a.rate, a.vip, a.filial_id from st.rubrika12 a inner join "
         "filial_name_sprav b on (a.filial_id = b.rowid) where house match '7*' order by a.vip%2 "
         "desc",
         ListKind::RubricTable,
         {1, 3}},
        {"house and korpus",
         {.m_house = on("7"), .m_korpus = on("2")},
         kAllFilials + " where house match '7* korpus:2*' order by o.org_is_vip%2 desc",
         ListKind::Filials,
         {1}},
        {"sub-rubric, brand, street, name",
         {.m_name = on("Ика"), .m_street = pick(345), .m_subrubric = sel(5), .m_brand = sel(9)},
         "select distinct a.rate, a.vip, a.filial_id from st.podrubrika5 a inner join "
         "st.podrubrika9 a1 on (a.filial_id = a1.filial_id) inner join filial_sprav c on "
         "(a.filial_id = c.filial_id) inner join filial_name_sprav b on (c.filial_id = b.rowid) "
         "where street_id=345 and filial_name match 'ика* OR Ика* OR ика* OR ИКА*' order by "
         "a.vip%2 desc",
         ListKind::RubricTable,
         {3}},
        {"keywords and metro",
         {.m_metro = pick(3), .m_keywords = on("банк; кафе")},
         kAllFilials + " inner join filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) where "
                       "a2.keyword_id in (17, 42) and metro_id=3 order by o.org_is_vip%2 desc",
         ListKind::Filials,
         {1}},
        {"phone and name",
         {.m_name = on("Ика"), .m_phone = on("(812)3456")},
         kAllFilials +
             " where filial_name match 'ика* OR Ика* OR ика* OR ИКА*' and a.filial_id in "
             "(select p.filial_id from phone_search_sprav p) order by o.org_is_vip%2 desc",
         ListKind::Filials,
         {3}},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.what);
        const CSearchQuery q = build(e.criteria);
        ASSERT_FALSE(q.m_nothingFilled);
        EXPECT_EQ(textOf(q), e.text);
        // The kind goes with the main table: RubricTable takes the vip order from the st table,
        // Filials takes it from the organisation.
        EXPECT_EQ(q.m_source.m_kind, e.kind);
        EXPECT_EQ(run(q), e.found);
    }
}

TEST_F(QueryBuilderTest, PhoneExampleStatement) {
    // A telephone number is stored as a fraction, its digits after "0.", which turns a search by
    // first digits into a range. For 3456 the range runs from 0.3456 to 0.345699999, so 0.3456789
    // lies inside and 0.3457 outside.
    EXPECT_EQ(CQueryBuilder::phoneStatement(CQueryBuilder::splitPhone("(812)3456")),
              QByteArray("create temporary table if not exists phone_search_sprav as select "
                         "distinct filial_id from phone_sprav where phone_number >= 0.3456 and "
                         "phone_number <= 0.345699999 and (phone_code = 812) limit 1000;"));
}

// Without folded tables a name is searched in four spellings: first letter small, first letter
// capital, all small, all capital. Outer spaces and double quotes go, and an apostrophe, which
// would end the SQL literal, becomes ^. The word NOT is written small in the capital spelling too,
// since the full-text parser takes operators in capitals.
TEST_F(QueryBuilderTest, NameSpellings) {
    const struct {
        QString name;
        QString literal;
        Ids found;
    } cases[] = {
        {"О'Кей", "о^Кей* OR О^Кей* OR о^кей* OR О^КЕЙ*", {4}},
        {"\"Ромашка\"", "ромашка* OR Ромашка* OR ромашка* OR РОМАШКА*", {1, 2}},
        {"а", "а* OR А* OR а* OR А*", {7}},
        {"  Ика  ", "ика* OR Ика* OR ика* OR ИКА*", {3}},
        {"NOT", "not* OR Not* OR not* OR not*", {5}},
        // The upper-case spelling must not turn an ordinary word into an operator.
        {"Кафе Not Found",
         "кафе Not Found* OR Кафе Not Found* OR кафе not found* OR КАФЕ not FOUND*",
         {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const CSearchQuery q = build({.m_name = on(c.name)});
        EXPECT_EQ(textOf(q), kAllFilials + " where filial_name match '" + c.literal +
                                 "' order by o.org_is_vip%2 desc");
        EXPECT_EQ(run(q), c.found);
    }
}

TEST_F(QueryBuilderTest, LongNameIsNeverCut) {
    const QString name = QString("Ромашковый").repeated(15);
    // The length makes the size check below meaningful: 150 Cyrillic letters take 300 bytes in
    // UTF-8, so four spellings take 1200 and exceed 1000 bytes only if they are kept whole.
    ASSERT_EQ(name.size(), 150);
    CFixtureCity::Filial f;
    f.id = 8;
    f.name = name;
    m_city.filial(f);
    const CSearchQuery q = build({.m_name = on(name)});
    EXPECT_GT(textOf(q).toUtf8().size(), 1000);
    // The capital spelling comes last in the literal, so finding it directly before the closing
    // quote shows that the end was not cut off.
    EXPECT_TRUE(textOf(q).contains(name.toUpper() + "*'"));
    EXPECT_EQ(run(q), Ids({8}));
}

TEST_F(QueryBuilderTest, OfficeOpensOrContinuesTheLiteral) {
    // The first column given opens the literal with its own "match"; later ones continue the same
    // literal with a column prefix. Office 15 alone is therefore "office match '15*'", while after
    // house 7 it becomes "office:15*". Alone it finds filials 3 and 4, and the house leaves 3.
    const CSearchQuery alone = build({.m_office = on("15")});
    EXPECT_EQ(textOf(alone),
              kAllFilials + " where office match '15*' order by o.org_is_vip%2 desc");
    EXPECT_EQ(run(alone), Ids({3, 4}));

    const CSearchQuery withHouse = build({.m_house = on("7"), .m_office = on("15")});
    EXPECT_EQ(textOf(withHouse),
              kAllFilials + " where house match '7* office:15*' order by o.org_is_vip%2 desc");
    EXPECT_EQ(run(withHouse), Ids({3}));

    const CSearchQuery withName =
        build({.m_name = on("Ика"), .m_korpus = on("2"), .m_office = on("15")});
    // The brackets are needed because OR binds more loosely than two terms side by side. Without
    // them korpus and office would narrow the last spelling, and the other three would match on
    // the name alone.
    EXPECT_TRUE(textOf(withName).contains(
        " where filial_name match '(ика* OR Ика* OR ика* OR ИКА*) korpus:2* office:15*' order"));
    // "Ика" and office 15 both fit filial 3, but korpus 2 does not.
    EXPECT_EQ(run(withName), Ids());
}

// A house, korpus or office given with the name narrows every spelling of the
// name, not only the last one.
TEST_F(QueryBuilderTest, NameWithColumnsNarrowsEverySpelling) {
    // Ромашка alone finds filials 1 and 2. House 12 leaves 2, house 7 or korpus 2 leaves 1, and
    // office 15, which belongs to filials 3 and 4, leaves none.
    const struct {
        CSearchCriteria criteria;
        Ids found;
    } cases[] = {
        {{.m_name = on("Ромашка"), .m_house = on("12")}, {2}},
        {{.m_name = on("Ромашка"), .m_house = on("7")}, {1}},
        {{.m_name = on("Ромашка"), .m_korpus = on("2")}, {1}},
        {{.m_name = on("Ромашка"), .m_office = on("15")}, {}},
        {{.m_name = on("Ика"), .m_house = on("7"), .m_office = on("15")}, {3}},
    };
    for (const auto& c : cases) {
        const CSearchQuery q = build(c.criteria);
        EXPECT_EQ(run(q), c.found) << textOf(q).toStdString();
    }
}

// Each typed word is a node of the one full-text expression, whose depth the
// parser limits; texts as long as a fuzzer types in every column still make a
// statement SQLite takes, and the words the search keeps still find the name.
TEST_F(QueryBuilderTest, ManyWordsInEveryColumnStillRun) {
    // Gives 40 groups of three words, 120 in a column, with "or" and "near" among them to show
    // that these small-letter words stay plain text.
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QString("w%1 or near").arg(i);
    const QString words = many.join(' ');
    const CSearchQuery everywhere = build(
        {.m_name = on(words), .m_house = on(words), .m_korpus = on(words), .m_office = on(words)});
    EXPECT_EQ(run(everywhere), Ids());

    // The name is typed 31 times over; the repeats that are dropped must not change what is found.
    const CSearchQuery name = build({.m_name = on("Ромашка " + QString("Ромашка ").repeated(30))});
    EXPECT_EQ(run(name), Ids({1, 2}));
    // Of the 120 words the first 16 are kept.
    EXPECT_EQ(CQueryBuilder::plainFullText(words).split(' ').size(), 16);

    // The tokenizer splits a word at any sign that is no letter or digit, and
    // each piece counts.
    const QString glued = QString("w\x07or").repeated(40);
    EXPECT_EQ(run(build({.m_name = on(glued + " " + glued),
                         .m_house = on(words),
                         .m_korpus = on(glued),
                         .m_office = on(words)})),
              Ids());
    // The limit of 16 counts pieces here as well: "w", then "orw" fifteen times. The cut therefore
    // falls after the "w" that follows the fifteenth "or", in the middle of what was typed as one
    // word.
    EXPECT_EQ(CQueryBuilder::plainFullText(glued), QString("w\x07or").repeated(15) + "w");
}

TEST_F(QueryBuilderTest, SubrubricWinsOverRubric) {
    // With both given the rubric leaves no trace in the statement, not even a join: the
    // sub-rubric's table alone decides.
    const CSearchQuery q = build({.m_rubric = sel(12), .m_subrubric = sel(5)});
    EXPECT_EQ(textOf(q), "select distinct a.rate, a.vip, a.filial_id from st.podrubrika5 a order "
                         "by a.vip%2 desc");
    EXPECT_EQ(q.m_source.m_kind, ListKind::RubricTable);
    EXPECT_EQ(run(q), Ids({1, 3}));
    EXPECT_EQ(run(build({.m_brand = sel(9)})), Ids({3, 4}));
}

// Pieces are separated by semicolons, and a piece stands for the keywords that contain its words.
// The result has two different empty states: an empty list means that keywords were asked for and
// none is known, so nothing is found; nullopt means that no piece was typed, so there is no
// condition and all seven filials stay.
TEST_F(QueryBuilderTest, KeywordPieces) {
    const struct {
        QString text;
        std::optional<QList<qint64>> ids;
        Ids found;
    } cases[] = {
        {"банк; кафе", QList<qint64>{17, 42}, {1, 2, 3, 4}},
        {"банк", QList<qint64>{17}, {2, 4}},
        // A comma does not separate keywords: both words must be in one keyword.
        {"банк, кафе", QList<qint64>{5}, {5}},
        // An unknown piece is left out, so the known one still finds its filials.
        {"банк; нет такого", QList<qint64>{17}, {2, 4}},
        {"нет такого", QList<qint64>{}, {}},
        {" ; ;; ", std::nullopt, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        CQueryBuilder builder(m_db);
        CDbStatus looked;
        // The status is handed back apart from the ids, so that an empty list from an unknown
        // keyword can be told from a read that failed.
        EXPECT_EQ(builder.keywordIdList(on(c.text), &looked), c.ids);
        EXPECT_TRUE(looked.ok());
        const CSearchQuery q = build({.m_keywords = on(c.text)});
        // Semicolons alone are not blank, so even " ; ;; " counts as a filled search, one that
        // lists everything.
        ASSERT_FALSE(q.m_nothingFilled);
        EXPECT_EQ(run(q), c.found);
    }
    EXPECT_EQ(textOf(build({.m_keywords = on(" ; ")})),
              kAllFilials + " order by o.org_is_vip%2 desc");
    EXPECT_EQ(CQueryBuilder(m_db).keywordIdList({false, "банк"}), std::nullopt);
}

TEST_F(QueryBuilderTest, PhoneSplitAndBounds) {
    // The code is the digits between an opening bracket and a later closing one, and what stands
    // before the bracket is dropped: "8(812)34.56" gives 812 and 3456. When the pair is incomplete
    // or reversed there is no code and the digits make up the number, so ")812(5" gives 8125.
    const struct {
        QString text;
        QString code;
        QString number;
    } splits[] = {
        {"(812)3456", "812", "3456"},
        {"8(812)34.56", "812", "3456"},
        {"3456", "", "3456"},
        {"(812)", "812", ""},
        {"()", "", ""},
        {"()123", "", "123"},
        {")812(5", "", "8125"},
        {"(812", "", "812"},
        {"(a)b", "", ""},
    };
    for (const auto& s : splits) {
        SCOPED_TRACE(s.text.toStdString());
        const CQueryBuilder::PhoneParts p = CQueryBuilder::splitPhone(s.text);
        EXPECT_EQ(p.m_code, s.code);
        EXPECT_EQ(p.m_number, s.number);
    }
    // The upper end of the range is the typed digits followed by nines: 3456 gets five of them, 1
    // gets seven, and 13 digits get one. At 14 digits none is added, so both ends of the range are
    // the same number.
    const struct {
        QString digits;
        QString bound;
    } bounds[] = {
        {"3456", "345699999"},
        {"1", "19999999"},
        {"1234567", "12345679999"},
        {"1234567890123", "12345678901239"},
        {"12345678901234", "12345678901234"},
    };
    for (const auto& b : bounds)
        EXPECT_EQ(CQueryBuilder::upperBound(b.digits), b.bound) << b.digits.toStdString();
}

TEST_F(QueryBuilderTest, PhoneTexts) {
    const QString head = "create temporary table if not exists phone_search_sprav as select "
                         "distinct filial_id from phone_sprav where";
    // This directory has no city_sprav. Code 8812 then also takes numbers stored without a code,
    // while 812 is matched literally, which is why "(812)123" finds nothing although 123 without a
    // code finds filials 2, 4 and 5. A code alone gives no number range, and "()" gives no
    // condition at all.
    const struct {
        QString text;
        QString tail; // empty: contributes nothing
        Ids found;
    } cases[] = {
        {"(8812)123",
         " phone_number >= 0.123 and phone_number <= 0.123999999 and (phone_code = 8812 or "
         "phone_code is null) limit 1000;",
         {2, 5}},
        {"(812)123",
         " phone_number >= 0.123 and phone_number <= 0.123999999 and (phone_code = 812) limit "
         "1000;",
         {}},
        {"123", " phone_number >= 0.123 and phone_number <= 0.123999999 limit 1000;", {2, 4, 5}},
        {"(812)", " (phone_code = 812) limit 1000;", {3}},
        {"1", " phone_number >= 0.1 and phone_number <= 0.19999999 limit 1000;", {2, 4, 5}},
        {"()", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QByteArray sql = CQueryBuilder::phoneStatement(CQueryBuilder::splitPhone(c.text));
        // Building fills the temporary table, so the check of phoneTable() below sees this case's
        // rows. The table stays between cases; had the build not emptied it, "(812)123" would
        // still show filials 2 and 5 from the case before.
        const CSearchQuery q = build({.m_phone = on(c.text)});
        if (c.tail.isEmpty()) {
            EXPECT_TRUE(sql.isEmpty());
            EXPECT_TRUE(q.m_nothingFilled);
            continue;
        }
        EXPECT_EQ(QString::fromLatin1(sql), head + c.tail);
        EXPECT_EQ(textOf(q), kAllFilials + " where a.filial_id in (select p.filial_id from "
                                           "phone_search_sprav p) order by o.org_is_vip%2 desc");
        EXPECT_EQ(phoneTable(), c.found);
        EXPECT_EQ(run(q), c.found);
    }
}

TEST_F(QueryBuilderTest, PhoneTableKeepsAtMostAThousandFilials) {
    // Adds 1500 filials with ids 1000 to 2499, clear of the city's own. Their numbers run from
    // 0.5550000 to 0.5551499, all within the range for 555, which ends at 0.555999999, so the
    // limit is what brings the count down to 1000.
    m_city.main("with recursive n(i) as (select 0 union all select i + 1 from n where i < 1499) "
                "insert into phone_sprav select 1000 + i, null, 0.5550000 + i / 10000000.0, 7 "
                "from n;");
    // Called for its effect on the temporary table; the query itself is not needed.
    build({.m_phone = on("555")});
    EXPECT_EQ(m_db.readInt("select count(*) from phone_search_sprav;").valueOr(-1), 1000);
    // The build also gives the temporary table an index; it lives in the temp schema, so the
    // directory files are not changed.
    EXPECT_EQ(m_db.readInt("select count(*) from temp.sqlite_master where name = 'idx_pss_fid';")
                  .valueOr(-1),
              1);
}

TEST_F(QueryBuilderTest, EarlierPhoneTableIsLeftInPlaceAndUnused) {
    build({.m_phone = on("(812)")});
    ASSERT_EQ(phoneTable(), Ids({3}));
    // A search without a telephone neither names the table nor clears it, so old rows there can't
    // narrow the result.
    const CSearchQuery byName = build({.m_name = on("Ромашка")});
    EXPECT_FALSE(textOf(byName).contains("phone_search_sprav"));
    EXPECT_EQ(phoneTable(), Ids({3}));
    EXPECT_EQ(run(byName), Ids({1, 2}));
    // The next telephone search starts from an empty table again.
    build({.m_phone = on("123")});
    EXPECT_EQ(phoneTable(), Ids({2, 4, 5}));
}

TEST_F(QueryBuilderTest, NothingFilled) {
    // Everything here is checked but holds nothing usable. The street and the metro have valid
    // ids, yet their blank text makes them count as empty; the rubric, sub-rubric and brand are
    // empty when they have no id.
    CSearchCriteria c{.m_name = on("   "),
                      .m_street = {true, " ", 345},
                      .m_house = on(""),
                      .m_korpus = on("\t"),
                      .m_office = on(""),
                      .m_metro = {true, "", 3},
                      .m_phone = on(" "),
                      .m_rubric = {true, std::nullopt},
                      .m_subrubric = {true, std::nullopt},
                      .m_brand = {true, std::nullopt},
                      .m_keywords = on(" ")};
    EXPECT_TRUE(build(c).m_nothingFilled);
    // With nothing filled the build must leave no temporary table behind.
    EXPECT_EQ(m_db.readInt("select count(*) from temp.sqlite_master;").valueOr(-1), 0);
    // Unchecked criteria count for nothing, whatever they hold.
    EXPECT_TRUE(build({.m_name = {false, "Ромашка"}, .m_rubric = {false, 12}}).m_nothingFilled);
}

TEST_F(QueryBuilderTest, TypedStreetWithoutEntryFindsNothing) {
    // A typed street that matches no entry has id -1, and that goes into the statement as it is.
    // Dropping the condition instead would list the filials of every street.
    const CSearchQuery q = build({.m_street = {true, "Несуществующая", -1}});
    EXPECT_TRUE(textOf(q).contains(" where street_id=-1 order"));
    EXPECT_EQ(run(q), Ids());
}

TEST_F(QueryBuilderTest, RunsInsideTheStandingTransaction) {
    build({.m_name = on("Ика"), .m_phone = on("(812)"), .m_keywords = on("банк")});
    // SQLite reports 0 while a transaction is open. The build creates a temporary table and looks
    // up keywords on the way, and neither may end the transaction that m_db keeps open.
    EXPECT_EQ(sqlite3_get_autocommit(m_db.handle()), 0);
}

// Whatever a person types, a criterion can only narrow the search: the
// statement stays valid and finds at worst nothing.
TEST_F(QueryBuilderTest, HostileTextNeverChangesTheStatement) {
    // Read as plain words, none of these texts fits a filial, so any row found means that a sign
    // or word worked as an operator. For example "ромашка OR Ика" would find filials 1, 2 and 3
    // with a working OR, but as text it asks for all three words in one name.
    const QString hostile[] = {
        "'",
        "''",
        "x' or 'a'='a",
        "'; drop table filial_sprav; --",
        "--",
        ";",
        "x;--",
        "\"",
        "\"\"\"",
        "zz\" OR \"",
        "*",
        "OR",
        "NOT zz",
        "AND",
        "NEAR",
        "NEAR/",
        "zz OR yy",
        "zz NOT yy",
        "zz NEAR/3 yy",
        "(",
        ")",
        "(zz",
        "zz)",
        "house:zz",
        "filial_name:zz",
        "office:",
        "^",
        "-zz",
        "zz*yy",
        "x'||'y",
        "%",
        "_",
        "\\",
        "🙂",
        QString::fromUtf8("\u202Eзз"),
        "ｚｚ",
        "ß",
        "İ",
        "Ромашка' OR '1'='1",
        "ромашка OR Ика",
    };
    // Counted before the loops and compared after them, so that a statement slipped in through a
    // text would show as a table lost or added.
    const int tablesBefore = m_db.readInt("select count(*) from sqlite_master;").valueOr(-1);
    enum Field { Name, House, Korpus, Office, Phone, Keywords, NameAndHouse };
    for (int field = Name; field <= NameAndHouse; ++field) {
        for (const QString& text : hostile) {
            SCOPED_TRACE(QString("field %1: %2").arg(field).arg(text).toStdString());
            CSearchCriteria c;
            switch (field) {
            case Name:
                c.m_name = on(text);
                break;
            case House:
                c.m_house = on(text);
                break;
            case Korpus:
                c.m_korpus = on(text);
                break;
            case Office:
                c.m_office = on(text);
                break;
            case Phone:
                c.m_phone = on(text);
                break;
            case Keywords:
                c.m_keywords = on(text);
                break;
            // Here the house follows a name, so its text lands after the bracketed spellings
            // inside a literal that is already open, a different path from the house alone.
            case NameAndHouse:
                c.m_name = on("Ромашка");
                c.m_house = on(text);
                break;
            }
            const CSearchQuery q = build(c);
            if (q.m_nothingFilled) {
                // Only a telephone text without digits contributes nothing.
                EXPECT_EQ(field, Phone);
                continue;
            }
            // Empty unless a case below says otherwise: a name or house made of signs alone still
            // counts as filled and finds nothing, rather than being ignored and listing all
            // filials.
            Ids expected;
            if (field == Keywords && text.split(';').join("").trimmed().isEmpty())
                expected = Ids({1, 2, 3, 4, 5, 6, 7}); // no piece: no keyword condition
            if (field == Phone) {
                // Only the digits of a telephone text count.
                QString digits = text;
                digits.remove(QRegularExpression("[^0-9()]"));
                expected = run(build({.m_phone = on(digits)}));
            }
            EXPECT_EQ(run(q), expected);
        }
    }
    EXPECT_EQ(m_db.readInt("select count(*) from sqlite_master;").valueOr(-1), tablesBefore);
    EXPECT_EQ(m_db.readInt("select count(*) from filial_sprav;").valueOr(-1), 7);
}

} // namespace

// A directory that names its city (as the tools write them): its own numbers
// are found by its code typed with or without the trunk 8 or the country
// code, and by whole numbers typed without brackets.
TEST_F(QueryBuilderTest, PhoneOfADirectoryThatNamesItsCity) {
    // The presence of city_sprav changes how codes are read: 812 becomes the city's own code and 7
    // the country's.
    m_city.main("create table city_sprav(city_code text, country_code text);"
                "insert into city_sprav values('812', '7');");
    // Typed as 8812, the own code gives three alternatives: the code as typed, the code without
    // the trunk 8, and no code stored.
    EXPECT_EQ(QString::fromLatin1(CQueryBuilder::phoneStatement(
                  CQueryBuilder::splitPhone("(8812)123"), CCityDialling::read(m_db))),
              "create temporary table if not exists phone_search_sprav as select distinct "
              "filial_id from phone_sprav where phone_number >= 0.123 and phone_number <= "
              "0.123999999 and (phone_code = 8812 or phone_code = 812 or phone_code is null) "
              "limit 1000;");
    // Without brackets a long number is taken apart from the front: 88131234567 is trunk 8, code
    // 813 and number 1234567, and 78123456789 is country 7, code 812 and number 3456789. The last
    // two rows keep cities apart: a number that exists under one code must not be found under
    // another.
    const struct {
        const char* text;
        Ids found;
    } cases[] = {
        {"(812)3456", {1, 3}},    {"(8812)3456", {1, 3}}, {"(7812)3456", {1, 3}},
        {"3456789", {1}},         {"(8812)123", {2, 5}},  {"(813)1234567", {4}},
        {"(8813)1234567", {4}},   {"88131234567", {4}},   {"78123456789", {1}},
        {"+7 812 345 6789", {1}}, {"8123456789", {1}},    {"(813)3456789", {}},
        {"(812)1234567", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(build({.m_phone = on(QString::fromUtf8(c.text))})), c.found) << c.text;
}

// With the folded names beside the shown ones, the name search ignores the
// case of every alphabet and ё; the statement keeps its form.
TEST_F(QueryBuilderTest, FoldedNamesFindYoAndAnyCase) {
    // Must come before the folded tables are filled, since they are copied from filial_name_sprav.
    m_city.main("update filial_name_sprav set filial_name = 'Ёлочка' where rowid = 7;");
    // The rowids are copied too, because the search joins filial_fold_sprav by rowid just as it
    // joins the shown names. SQLite functions belong to a connection, so the insert has to run on
    // one that knows zorvik_fold.
    ASSERT_TRUE(
        m_db.run((CDirectorySchema::foldTablesSql() +
                  "insert into filial_fold_sprav(rowid, filial_name, house, korpus, office) "
                  "select rowid, zorvik_fold(filial_name), zorvik_fold(house), "
                  "zorvik_fold(korpus), zorvik_fold(office) from filial_name_sprav;")
                     .toUtf8())
            .ok())
        << m_db.lastError().toStdString();
    ASSERT_TRUE(m_db.commit().ok());
    // The folded table takes the place of filial_name_sprav under the same alias b, and one folded
    // spelling replaces the four; the rest of the statement is unchanged.
    EXPECT_EQ(textOf(build({.m_name = on("РОМАШКА")})),
              "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join "
              "org_name_sprav o on (a.org_id = o.org_id) inner join filial_fold_sprav b on "
              "(a.filial_id = b.rowid) where filial_name match 'ромашка*' order by "
              "o.org_is_vip%2 desc");
    // The typed text is folded like the stored names, so "ЁЛОЧ" becomes the prefix "елоч" and
    // meets "елочка".
    const struct {
        const char* name;
        Ids found;
    } cases[] = {
        {"ромашка", {1, 2}}, {"РоМаШкА", {1, 2}}, {"елочка", {7}},
        {"ЁЛОЧ", {7}},       {"ёлочка", {7}},     {"кафе not", {5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(build({.m_name = on(QString::fromUtf8(c.name))})), c.found) << c.name;
    // A house continues the folded literal.
    EXPECT_EQ(run(build({.m_name = on("елочка"), .m_house = on("7")})), Ids{7});
}

namespace {

// A lookup the build needs that fails makes a list that shows the failure,
// never one that quietly ignores the criterion.
TEST_F(QueryBuilderTest, AFailedLookupIsCarriedToTheList) {
    // Both lookups run during the build: keyword texts are turned into ids, and the telephone
    // table is filled from phone_sprav. Dropping the table makes that step fail before there is a
    // list.
    const struct {
        const char* what;
        const char* damage;
        CSearchCriteria criteria;
        const char* names;
    } cases[] = {
        {"keywords", "drop table keyword_sprav;", {.m_keywords = on("банк")}, "keyword_sprav"},
        {"phone", "drop table phone_sprav;", {.m_phone = on("(812)3456")}, "phone_sprav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SQLite can undo a dropped table, so the savepoint lets each case start from a whole
        // directory.
        ASSERT_TRUE(m_db.read(QByteArray("savepoint damage;"), {}).ok());
        ASSERT_TRUE(m_db.read(QByteArray(c.damage), {}).ok());
        const CSearchQuery q = build(c.criteria);
        // The search must not pass for an empty form, since a criterion was given; the failure
        // travels in the query beside it.
        EXPECT_FALSE(q.m_nothingFilled);
        EXPECT_FALSE(q.m_failure.ok());
        EXPECT_TRUE(q.m_failure.message.contains(c.names)) << q.m_failure.message.toStdString();
        CListRows rows;
        // Opening the list hands back the build's own message and gives no rows.
        const CDbStatus opened = rows.open(m_db, CListQuery::search(q), SortKey::Name);
        EXPECT_EQ(opened.message, q.m_failure.message);
        EXPECT_EQ(rows.size(), 0);
        // "rollback to" restores the table but leaves the savepoint standing, so it is released as
        // well before the next case sets its own.
        ASSERT_TRUE(m_db.read(QByteArray("rollback to damage; release damage;"), {}).ok());
    }
}

} // namespace
