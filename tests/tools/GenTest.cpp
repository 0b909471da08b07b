// The generator run in-process on a small city: the options it accepts, and
// the rules of the directory data that the pages lean on and that a city
// drawn at random could easily break (quotes, memberships, nameless
// sub-rubric rows, telephone fractions, positions).

#include "CityGenerator.h"
#include "cardmodel/OpenStatus.h"
#include "data/Database.h"
#include "data/DirectoryWriter.h"
#include "text/WorkTime.h"
#include "update/UpdateFile.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

// The size of the city the fixture's tests share. Several of them expect at least one row of a
// kind (both quote marks, each telephone code, the brands), so this number and the fixture's seed
// must still yield them all after a change.
constexpr int kFilials = 500;

// Gathers the first column of the rows as text, in the order the query gives them, so a caller
// that compares whole lists needs an order by. A failed read is reported here, and what was read
// until then is returned.
QStringList column(CDatabase& db, const char* sql) {
    QStringList out;
    EXPECT_TRUE(db.read(QByteArray(sql), [&](const CDbRow& row) { out << row.text(0); }).ok());
    return out;
}

// Every text the generator writes is one the hours rows come from, and the
// rows say what the text says.
void expectHoursAgree(CDatabase& db) {
    // The texts are collected before the hours are read, so the second loop's queries run after
    // this one has ended. An ASSERT in this helper leaves only the helper; the calling test goes
    // on.
    std::vector<std::pair<int, QString>> texts;
    ASSERT_TRUE(db.read("select filial_id, work_time from filial_sprav;", [&](const CDbRow& r) {
                      texts.emplace_back(r.toInt(0), r.text(1));
                  }).ok());
    // With no filials the loop below would check nothing and pass.
    ASSERT_FALSE(texts.empty());
    for (const auto& [id, text] : texts) {
        SCOPED_TRACE(text.toStdString());
        // One week is reached by two routes: the stored text goes through the card's wording and
        // is parsed back, while the rows are read by filial id. Both must exist and be equal.
        const std::optional<COpenStatus::Week> fromText =
            COpenStatus::weekFromCardText(CWorkTime(text).cardText());
        ASSERT_TRUE(fromText);
        const CDbValue<COpenStatus::Week> fromRows = COpenStatus::read(db, id);
        ASSERT_TRUE(fromRows.found());
        EXPECT_EQ(fromRows.value(), *fromText);
    }
}

// The city is generated once for the whole suite, and each test opens its own connection to the
// same files. The tests must therefore only read: a change made by one would be seen by the next.
class GenCityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        CCityGenerator::Options options;
        options.outDir = s_dir->path();
        options.filials = kFilials;
        options.seed = 3;
        QString error;
        ASSERT_TRUE(CCityGenerator(options).run(&error)) << error.toStdString();
    }
    // Deletes the directory with its databases. It runs after the last test, when that test's
    // m_db, a member of the fixture object, is already gone.
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override {
        // The main database is opened first and the others are attached to it; the sub-rubric test
        // reaches its list tables through the schema name st.
        ASSERT_TRUE(m_db.open(s_dir->filePath(QStringLiteral("test.db"))));
        EXPECT_TRUE(m_db.attachDefaults(s_dir->path()).ok());
    }
    // A failed query gives -1, which is neither equal to 0 nor greater than 0, so a mistake in the
    // SQL fails both kinds of check instead of looking like an empty result.
    int count(const char* sql) { return m_db.readInt(QByteArray(sql)).valueOr(-1); }

    // Held by pointer so that the directory is made and removed by the suite's set-up and
    // tear-down, not at program start and exit.
    static inline std::unique_ptr<QTemporaryDir> s_dir;
    CDatabase m_db;
};

} // namespace

TEST(GenOptions, ParsesTheToolsArguments) {
    using P = CCityGenerator::Parsed;
    // The filials and seed are compared only for rows that parse to Run; in the Help and Bad rows
    // they are just placeholders.
    struct Case {
        QStringList args;
        P parsed;
        int filials;
        quint64 seed;
        // A part of the expected message, not all of it, so the wording around it may change
        // without breaking the row.
        const char* problem;
    };
    const QString out = QStringLiteral("--out");
    const QList<Case> cases = {
        {{out, "d"}, P::Run, CCityGenerator::kDefaultFilials, 1, ""},
        {{"--seed", "9", "--filials", "300000", out, "d"}, P::Run, 300000, 9, ""},
        {{"--help"}, P::Help, CCityGenerator::kDefaultFilials, 1, ""},
        {{out, "d", "-h"}, P::Help, CCityGenerator::kDefaultFilials, 1, ""},
        {{}, P::Bad, CCityGenerator::kDefaultFilials, 1, "--out DIR is required"},
        {{out}, P::Bad, CCityGenerator::kDefaultFilials, 1, "--out needs a value"},
        {{out, "d", "--colour"}, P::Bad, CCityGenerator::kDefaultFilials, 1, "unknown option"},
        {{out, "d", "--filials", "0"}, P::Bad, 0, 1, "bad value for --filials: 0"},
        {{out, "d", "--filials", "12x"}, P::Bad, 0, 1, "bad value for --filials"},
        {{out, "d", "--seed", "-1"},
         P::Bad,
         CCityGenerator::kDefaultFilials,
         0,
         "bad value for --seed"},
    };
    for (const Case& c : cases) {
        // Fresh options for each row, so a value set by one cannot pass for the default in the
        // next.
        CCityGenerator::Options options;
        QString problem;
        const QString label = c.args.join(QLatin1Char(' '));
        EXPECT_EQ(CCityGenerator::parse(c.args, &options, &problem), c.parsed)
            << label.toStdString();
        EXPECT_TRUE(problem.contains(QLatin1String(c.problem))) << label.toStdString();
        if (c.parsed == P::Run) {
            EXPECT_EQ(options.outDir, QStringLiteral("d"));
            EXPECT_EQ(options.filials, c.filials);
            EXPECT_EQ(options.seed, c.seed);
        }
    }
}

// The demo names its city and the day its data is of: today unless told;
// a date that is not one is refused, not written.
TEST(GenOptions, TheDateIsTodayOrTheOneGiven) {
    using P = CCityGenerator::Parsed;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const struct {
        // The refused rows fail in different ways: a month 13, a day-first date with dots, and a
        // real day whose month and day lack their leading zeros. The option thus takes the full
        // ISO form only.
        QStringList args;
        P parsed;
        QString date;
    } cases[] = {
        {{"--out", "d"}, P::Run, today},
        {{"--out", "d", "--date", "2026-11-30"}, P::Run, QStringLiteral("2026-11-30")},
        {{"--out", "d", "--date", "2026-13-01"}, P::Bad, {}},
        {{"--out", "d", "--date", "30.11.2026"}, P::Bad, {}},
        {{"--out", "d", "--date", "2026-1-5"}, P::Bad, {}},
    };
    for (const auto& c : cases) {
        CCityGenerator::Options options;
        QString problem;
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        ASSERT_EQ(CCityGenerator::parse(c.args, &options, &problem), c.parsed);
        if (c.parsed == P::Run)
            EXPECT_EQ(options.date, c.date);
        else
            EXPECT_TRUE(problem.startsWith(QStringLiteral("bad value for --date")));
    }
    QTemporaryDir dir;
    CCityGenerator::Options options;
    QString problem;
    // Follows the option to its end: the parsed date goes through a generator run and is read back
    // from the database.
    ASSERT_EQ(
        CCityGenerator::parse({"--out", dir.path(), "--filials", "50", "--date", "2026-11-30"},
                              &options, &problem),
        P::Run);
    QString error;
    ASSERT_TRUE(CCityGenerator(options).run(&error)) << error.toStdString();
    CDatabase db;
    ASSERT_TRUE(db.open(dir.filePath("test.db")));
    // City and date are joined into one text so that one read checks both; a failed read gives
    // "?", which matches neither.
    EXPECT_EQ(db.readText("select city || '|' || data_date from directory_about;").valueOr("?"),
              QStringLiteral("Санкт-Петербург (пример)|2026-11-30"));
}

// A number is stored as the digits after "0.", so its trailing zeros are lost and only the length
// brings them back. 3451200 becomes 0.34512, is read as "34512" and is padded to seven digits
// again; 2000000 comes back as a single "2".
TEST(GenPhones, FractionGivesBackTheDigitsThroughTheLength) {
    // Stored as SQLite stores a real, read back as text the way the card does.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    for (const char* digits : {"3451200", "2000000", "9876543", "7040001", "5550000"}) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "select ?;", -1, &st, nullptr), SQLITE_OK);
        // Bound as a double and fetched as text, so it is SQLite that writes the digits, not Qt,
        // whose formatting could differ.
        sqlite3_bind_double(st, 1, CDirectoryWriter::phoneFraction(QLatin1String(digits)));
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        // Copied into a QString before the finalize, which frees the text SQLite returned.
        QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        ASSERT_TRUE(text.startsWith(QStringLiteral("0."))) << text.toStdString();
        text = text.mid(2);
        while (text.size() < 7)
            text += QLatin1Char('0');
        EXPECT_EQ(text, QLatin1String(digits));
    }
    sqlite3_close(db);
}

TEST_F(GenCityTest, QuotedNamesStoreOnlyTheirClosingMark) {
    // For has_quot 1 the name must end in a quote and not begin with one: Ромашка" is right,
    // "Ромашка" with both is counted as an error.
    EXPECT_EQ(count("select count(*) from filial_sprav a inner join filial_name_sprav b on "
                    "(a.filial_id = b.rowid) where a.has_quot = 1 and (b.filial_name not like "
                    "'%\"' or b.filial_name like '\"%');"),
              0);
    // For has_quot 2 the closing mark is ^, which is an ordinary character to LIKE.
    EXPECT_EQ(count("select count(*) from filial_sprav a inner join filial_name_sprav b on "
                    "(a.filial_id = b.rowid) where a.has_quot = 2 and b.filial_name not like "
                    "'%^';"),
              0);
    // Both kinds must occur, or the two checks above would hold for a city without quoted names.
    EXPECT_GT(count("select count(*) from filial_sprav where has_quot = 1;"), 0);
    EXPECT_GT(count("select count(*) from filial_sprav where has_quot = 2;"), 0);
}

TEST_F(GenCityTest, EveryFilialIsInOneToThreeSubrubricsAndTheirRubrics) {
    EXPECT_EQ(
        count("select count(*) from filial_sprav a where (select count(*) from "
              "filial_podrubrika_sprav p where p.filial_id = a.filial_id) not between 1 and 3;"),
        0);
    // The card lists the rubrics from rate_sprav: exactly the sub-rubrics' parents.
    EXPECT_EQ(count("select count(*) from (select distinct p.filial_id, s.rubrika_id from "
                    "filial_podrubrika_sprav p inner join podrubrika_sprav s on (p.podrubrika_id "
                    "= s.podrubrika_id) except select filial_id, rubrika_id from rate_sprav);"),
              0);
    // The same comparison the other way round. EXCEPT shows only what the left side has beyond the
    // right, so it takes both zeros to prove the sets equal.
    EXPECT_EQ(count("select count(*) from (select filial_id, rubrika_id from rate_sprav except "
                    "select distinct p.filial_id, s.rubrika_id from filial_podrubrika_sprav p "
                    "inner join podrubrika_sprav s on (p.podrubrika_id = s.podrubrika_id));"),
              0);
    // A filial of a sub-rubric list is in its rubric's list as well.
    for (const QString& row : column(m_db, "select podrubrika_id || ' ' || rubrika_id from "
                                           "podrubrika_sprav;")) {
        // The two ids become parts of table names, which SQL parameters cannot supply: a row "12
        // 3" compares st.podrubrika12 with st.rubrika3.
        const QStringList ids = row.split(QLatin1Char(' '));
        EXPECT_EQ(m_db.readInt(QStringLiteral("select count(*) from st.podrubrika%1 a where not "
                                              "exists (select 1 from st.rubrika%2 b where "
                                              "b.filial_id = a.filial_id);")
                                   .arg(ids[0], ids[1])
                                   .toUtf8())
                      .valueOr(-1),
                  0)
            << row.toStdString();
    }
}

TEST_F(GenCityTest, RubricWithoutSubrubricsHasOneNamelessRowHoldingItsFilials) {
    // Picks the rubrics that have no named sub-rubric, including any with no row at all, which the
    // check below then reports.
    const QStringList rubrics = column(
        m_db, "select rubrika_id from rubrika_sprav r where not exists (select 1 from "
              "podrubrika_sprav p where p.rubrika_id = r.rubrika_id and p.podrubrika_name <> '');");
    ASSERT_FALSE(rubrics.isEmpty());
    for (const QString& id : rubrics) {
        // Comparisons are 1 or 0 in SQLite, so each sum counts rows. "1 1 0 1" reads: one row,
        // nameless, not a brand, with the rubric's own filial count. Without a row the sums are
        // NULL and so is the joined text, which cannot match.
        const QString rows =
            m_db.readText(QStringLiteral("select count(*) || ' ' || sum(p.podrubrika_name = '') "
                                         "|| ' ' || sum(p.pdrubrika_is_brand) || ' ' || "
                                         "sum(p.filial_count = r.filial_count) from "
                                         "podrubrika_sprav p inner join rubrika_sprav r on "
                                         "(p.rubrika_id = r.rubrika_id) where r.rubrika_id = %1;")
                              .arg(id)
                              .toUtf8())
                .valueOr(QString());
        EXPECT_EQ(rows, QStringLiteral("1 1 0 1")) << id.toStdString();
    }
    // The tree's inner join therefore still shows every rubric.
    EXPECT_EQ(count("select count(distinct a.rubrika_id) from rubrika_sprav a inner join "
                    "podrubrika_sprav b on (a.rubrika_id = b.rubrika_id);"),
              count("select count(*) from rubrika_sprav;"));
}

TEST_F(GenCityTest, ChainsCarryTheirBrands) {
    for (const char* brand : {"Сбербанк", "Пятёрочка", "36,6"}) {
        // The quoted brand fills both places of %1: the sub-rubric's name must equal it and the
        // filial's name must begin with it. LIKE ignores case only for ASCII letters, so Cyrillic
        // names must match the brand's case too.
        const QByteArray sql = QStringLiteral("select count(*) from filial_podrubrika_sprav a "
                                              "inner join podrubrika_sprav b on (a.podrubrika_id "
                                              "= b.podrubrika_id) inner join filial_name_sprav c "
                                              "on (a.filial_id = c.rowid) where "
                                              "b.pdrubrika_is_brand = 1 and b.podrubrika_name = "
                                              "%1 and c.filial_name like %1 || '%';")
                                   .arg(CDatabase::literal(QString::fromUtf8(brand)))
                                   .toUtf8();
        EXPECT_GT(m_db.readInt(sql).valueOr(-1), 0) << brand;
    }
}

TEST_F(GenCityTest, TelephonesPositionsAndSitesHaveTheirVariants) {
    // The filter lets through only the codes looked for, and grouping leaves one row of each, so a
    // missing variant shortens the list. A NULL code is shown as "city".
    EXPECT_EQ(column(m_db, "select ifnull(phone_code, 'city') from phone_sprav where phone_code "
                           "is null or phone_code in (812, 813, 800, 495) group by 1 order by 1;"),
              QStringList({"495", "800", "812", "813", "city"}));
    // Some numbers must end in zeros, the case the length is kept for. 3451200 is stored as
    // 0.34512: seven characters less the "0." leave five digits, fewer than its phone_length of 7.
    EXPECT_GT(count("select count(*) from phone_sprav where phone_length > "
                    "length(phone_number) - 2;"),
              0);
    EXPECT_EQ(count("select count(*) from coord_sprav where coord_x not between 59.80 and 60.05 "
                    "or coord_y not between 30.15 and 30.55;"),
              0);
    EXPECT_GT(count("select count(*) from filial_sprav where site_addr like 'http://%';"), 0);
    EXPECT_GT(count("select count(*) from filial_sprav where site_addr not like 'http://%';"), 0);
    // A house that is not empty must be a plain number. The cast keeps only the leading digits and
    // drops leading zeros, so 12а turns into 12 and 007 into 7, and both would be counted.
    EXPECT_EQ(count("select count(*) from filial_name_sprav where house <> '' and "
                    "cast(house as integer) || '' <> house;"),
              0);
}

TEST_F(GenCityTest, HoursRowsAgreeWithTheWorkTimeText) {
    expectHoursAgree(m_db);
}

// The update's first line holds the number of statements and every line after it is run as one
// statement, against the database written by the same generator run.
TEST(GenUpdateFile, SampleUpdateRunsCleanOnTheCityItWasMadeFor) {
    QTemporaryDir dir;
    CCityGenerator::Options options;
    QString problem;
    ASSERT_EQ(CCityGenerator::parse({"--out", dir.path(), "--filials", "300", "--update-file",
                                     dir.filePath("city.udb")},
                                    &options, &problem),
              CCityGenerator::Parsed::Run);
    QString error;
    ASSERT_TRUE(CCityGenerator(options).run(&error)) << error.toStdString();

    CUpdateFile file;
    ASSERT_TRUE(file.open(dir.filePath("city.udb")));
    QString line;
    // Must be read before the loop: it is the count, not SQL.
    ASSERT_EQ(file.readLine(line), CUpdateFile::Read::Line);
    const int count = CUpdateFile::countFromText(line);
    ASSERT_GT(count, 0);
    CDatabase db;
    ASSERT_TRUE(db.open(dir.filePath("test.db")));
    EXPECT_TRUE(db.attachDefaults(dir.path()).ok());
    // Taken before the first statement, since the update is expected to add filials.
    const int before = db.readInt("select count(*) from filial_sprav;").valueOr(-1);
    int statements = 0;
    // Ends on any result other than a line, a read error included; the comparison of statements
    // with count below is what notices a file that stops early.
    while (file.readLine(line) == CUpdateFile::Read::Line) {
        ++statements;
        // A failing statement is reported with its text and SQLite's error, and the loop goes on,
        // so one run shows all that fail.
        EXPECT_TRUE(db.run(line.toUtf8()).ok()) << line.toStdString() << "\n"
                                                << db.lastError().toStdString();
    }
    EXPECT_EQ(statements, count);
    EXPECT_TRUE(db.commit().ok());
    EXPECT_GT(db.readInt("select count(*) from filial_sprav;").valueOr(-1), before);
    // New filials and changed hours bring their rows along.
    expectHoursAgree(db);
}
