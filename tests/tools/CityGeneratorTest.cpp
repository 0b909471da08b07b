// The sample city generator: the three files have every table and column the
// program reads, the content is consistent with itself the way the pages rely
// on it, the same seed gives the same bytes, and the tool's options behave.

#include "CityBuilder.h"
#include "CityPlaces.h"
#include "QStringPrinter.h"
#include "data/DirectoryWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

// Goes to the shared city's builder and comes back as the expected total in the rank, card and
// coordinate tests, so those follow a change here. The tests that ask for "more than 100" or "at
// least 10" of something still need a city large enough to hold them.
constexpr int kFilials = 1500;

// The three files opened read-only, st.db and local.db attached as the
// program attaches them.
class CCityFiles {
public:
    // Checks with EXPECT because a fatal gtest assertion returns from the function, which a
    // constructor does not allow. Opening read-only without the create flag makes a missing file
    // an error instead of a new empty database.
    explicit CCityFiles(const QString& dir) {
        const QByteArray main = QDir(dir).filePath(QStringLiteral("test.db")).toUtf8();
        EXPECT_EQ(sqlite3_open_v2(main.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        // ATTACH gives no rows, but rows() has to step it for it to run. The schema names st and l
        // become the prefixes in the queries below; a name without a prefix is looked up in main
        // before the attached files.
        for (const auto& [file, schema] : {std::pair{"st.db", "st"}, std::pair{"local.db", "l"}})
            rows(QStringLiteral("attach database '%1' as %2;")
                     .arg(QDir(dir).filePath(QLatin1String(file)), QLatin1String(schema)));
    }
    // sqlite3_close refuses while a prepared statement is still open, so this relies on rows()
    // finalizing each one it prepares. A null handle is a harmless no-op.
    ~CCityFiles() { sqlite3_close(m_db); }

    // Every row, each value as text ("" for NULL); a failing statement fails the test.
    QList<QStringList> rows(const QString& sql) const {
        // Only the first statement in the text is compiled, so callers pass one statement at a
        // time.
        QList<QStringList> out;
        sqlite3_stmt* st = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, utf8.constData(), -1, &st, nullptr) != SQLITE_OK) {
            // On a failed prepare SQLite leaves the statement null, so there is nothing to
            // finalize. The empty result would turn into 0 in number() and could satisfy a check
            // that expects 0; the failure added here is what stops such a test from passing.
            ADD_FAILURE() << sqlite3_errmsg(m_db) << "\n" << utf8.constData();
            return out;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            // The pointer from sqlite3_column_text is valid only until the next step or finalize,
            // so each value is copied into a QString at once.
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            out << row;
        }
        sqlite3_finalize(st);
        return out;
    }
    // First value of the first row. No rows and a NULL value both compare equal to an empty
    // string, so a caller that must tell them apart has to check that the row exists.
    QString text(const QString& sql) const {
        const auto r = rows(sql);
        return r.isEmpty() || r.front().isEmpty() ? QString() : r.front().front();
    }
    // Text that is not a whole number, and an empty result, become 0. The checks against 0
    // therefore use count(*) or a sum of counts, which return a row even when nothing matches.
    int number(const QString& sql) const { return text(sql).toInt(); }
    QStringList column(const QString& sql) const {
        QStringList out;
        for (const QStringList& r : rows(sql))
            out << r.value(0);
        return out;
    }
    QStringList columnsOf(const QString& schema, const QString& table) const {
        return column(
            QStringLiteral("select name from pragma_table_info('%1', '%2');").arg(table, schema));
    }

private:
    sqlite3* m_db = nullptr;
};

// Builds the city in memory, writes it to the folder and reports the writer's message on failure.
// It returns the result instead of asserting, since a fatal assertion needs a void function;
// callers that cannot go on without the files wrap the call in ASSERT_TRUE.
bool writeCity(const QString& dir, quint64 seed, int filials) {
    QString error;
    const bool ok = CDirectoryWriter(CCityBuilder(seed, filials).build()).write(dir, &error);
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
}

// Splits at each single blank and keeps empty parts, so a doubled or trailing blank in a list
// would add an empty name and break the comparison. "0 1 2" gives "0", "1", "2".
QStringList words(const char* spaced) {
    return QString::fromLatin1(spaced).split(QLatin1Char(' '));
}

// One city, seed 3, is generated for the whole suite and shared by its tests, while each test
// opens its own connection to it. The connections are read-only, so no test can change what
// another sees and their order does not matter.
class CityGenerator : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        writeCity(s_dir->path(), 3, kFilials);
    }
    // Destroying the QTemporaryDir deletes the folder. By then each test's fixture, and with it
    // the connection, is gone, which matters on systems that refuse to delete open files.
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override { m_files = std::make_unique<CCityFiles>(s_dir->path()); }
    const CCityFiles& db() const { return *m_files; }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    std::unique_ptr<CCityFiles> m_files;
};

} // namespace

TEST_F(CityGenerator, MainFileHasEveryTableWithItsColumnsInOrder) {
    // Each list is compared element by element, so a moved column fails just like a missing one.
    // The spelling pdrubrika_is_brand is the real column name, and the queries further down depend
    // on it.
    const QList<std::pair<const char*, const char*>> tables = {
        {"filial_sprav",
         "filial_id org_id street_id metro_id coord_id filial_index site_addr mail_addr "
         "filial_notes has_quot work_time addr_seq metro_seq addr_metro_seq"},
        {"filial_name_sprav", "filial_name house korpus office"},
        {"org_name_sprav", "org_id org_name org_notes org_is_vip"},
        {"streets_sprav", "street_id street_name street_prefix"},
        {"street_prefix_sprav", "street_prefix_id street_prefix_name"},
        {"metro_sprav", "metro_id metro_name"},
        {"phone_sprav", "filial_id phone_code phone_number phone_length"},
        {"coord_sprav", "coord_id coord_x coord_y"},
        {"rubrika_sprav", "rubrika_id rubrika_name filial_count rubrika_name_index"},
        {"podrubrika_sprav",
         "podrubrika_id rubrika_id podrubrika_name filial_count pdrubrika_is_brand"},
        {"filial_podrubrika_sprav", "filial_id podrubrika_id"},
        {"rate_sprav", "filial_id rubrika_id rate"},
        {"keyword_sprav", "keyword_name"},
        {"filial_keyword_sprav", "filial_id keyword_id"},
        {"cityinfo_name_sprav", "org_id org_name"},
        {"cityinfo_phone_sprav", "org_id org_phone"},
        {"preferences", "ver"},
    };
    for (const auto& [table, columns] : tables)
        EXPECT_EQ(db().columnsOf(QStringLiteral("main"), QLatin1String(table)), words(columns))
            << table;
    // A plain table with the same columns would satisfy the loop above but could not answer MATCH,
    // which the name and keyword tests use. The stored CREATE text shows which kind it is.
    for (const char* fts : {"filial_name_sprav", "keyword_sprav"})
        EXPECT_TRUE(
            db().text(QStringLiteral("select sql from main.sqlite_master where name = '%1';")
                          .arg(QLatin1String(fts)))
                .contains(QStringLiteral("using fts3"), Qt::CaseInsensitive))
            << fts;
    // number() looks at the first row only, so the single row is established before its value is
    // read.
    EXPECT_EQ(db().number("select count(*) from preferences;"), 1);
    EXPECT_GT(db().number("select ver from preferences;"), 0);
}

TEST_F(CityGenerator, StaticFileHoldsOneListPerRubricAndSubrubricAndNothingElse) {
    // The expected names come from the ids in main: rubric 7 needs a table rubrika7, sub-rubric 7
    // a table podrubrika7. Comparing complete lists finds a missing table and a surplus one alike.
    QStringList expected;
    for (const QString& id : db().column("select rubrika_id from rubrika_sprav;"))
        expected << QStringLiteral("rubrika") + id;
    for (const QString& id : db().column("select podrubrika_id from podrubrika_sprav;"))
        expected << QStringLiteral("podrubrika") + id;
    QStringList actual = db().column("select name from st.sqlite_master where type = 'table';");
    // Both sides are sorted as text, so rubrika10 comes before rubrika2 in each; only the same
    // order on both sides matters, not a numeric one.
    expected.sort();
    actual.sort();
    EXPECT_EQ(actual, expected);
    // ASSERT ends the test at the first table with wrong columns, instead of repeating one mistake
    // for each of the lists.
    for (const QString& t : actual)
        ASSERT_EQ(db().columnsOf(QStringLiteral("st"), t),
                  words("rate vip filial_id addr_seq metro_seq addr_metro_seq"))
            << t.toStdString();
    // The rating updates find a filial's row in each list by an index.
    EXPECT_EQ(db().number("select count(*) from st.sqlite_master where type = 'index' and "
                          "sql like '%(filial_id)';"),
              actual.size());
    // Unprefixed names must reach st: main holds no table of those names.
    EXPECT_EQ(db().number("select count(*) from main.sqlite_master where name glob 'rubrika[0-9]*' "
                          "or name glob 'podrubrika[0-9]*';"),
              0);
}

TEST_F(CityGenerator, LocalFileHasTheFourEmptyTables) {
    // The two tables hold the same columns in a different order, seq before vip in mem_sprav and
    // vip before seq in last_sprav. An insert that names no columns depends on that difference.
    EXPECT_EQ(db().columnsOf(QStringLiteral("l"), QStringLiteral("mem_sprav")),
              words("filial_id seq vip"));
    EXPECT_EQ(db().columnsOf(QStringLiteral("l"), QStringLiteral("last_sprav")),
              words("filial_id vip seq"));
    EXPECT_EQ(db().columnsOf(QStringLiteral("l"), QStringLiteral("notes_change_sprav")),
              words("filial_id notes"));
    EXPECT_EQ(db().columnsOf(QStringLiteral("l"), QStringLiteral("rate_change_sprav")),
              words("filial_id rate rubrika_id"));
    // Counts cannot be negative, so a sum of 0 means that each of the four tables is empty.
    EXPECT_EQ(
        db().number(
            "select (select count(*) from l.mem_sprav) + (select count(*) from l.last_sprav) + "
            "(select count(*) from l.notes_change_sprav) + (select count(*) from "
            "l.rate_change_sprav);"),
        0);
}

TEST_F(CityGenerator, RubricsLookLikeARealDirectory) {
    EXPECT_GE(db().number("select count(*) from rubrika_sprav;"), 55);
    const QStringList names =
        db().column("select rubrika_name from rubrika_sprav order by rubrika_id;");
    for (const char* name :
         {"Аптеки", "Банки", "Кафе", "Автосервис", "Рестораны", "Салоны красоты"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    // QString's < compares code units, so this is the plain Unicode order, in which Ё (U+0401)
    // comes before А (U+0410). The metro test below uses a key that puts Ё with Е instead.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted) << "ids follow the alphabet, as the search page lists them by id";
    // Counts the rubrics that have no sub-rubric other than brands; 0 means each has at least one
    // ordinary sub-rubric.
    EXPECT_EQ(db().number("select count(*) from rubrika_sprav r where not exists (select 1 from "
                          "podrubrika_sprav p "
                          "where p.rubrika_id = r.rubrika_id and p.pdrubrika_is_brand = 0);"),
              0);
    EXPECT_GT(db().number("select count(*) from podrubrika_sprav where pdrubrika_is_brand = 1;"),
              50);
    // The letter index holds the name's first letter; one rubric sits under "0..9".
    for (const QStringList& r :
         db().rows("select rubrika_name, rubrika_name_index from rubrika_sprav;"))
        EXPECT_TRUE(r[1].contains(r[0].left(1).toUpper())) << r[0].toStdString();
    // Looks at the first character of the index text only, so it finds the rubric under "0..9"
    // whatever follows the digit.
    EXPECT_GE(db().number("select count(*) from rubrika_sprav where substr(rubrika_name_index, 1, "
                          "1) glob '[0-9]';"),
              1);
    // Some rubrics carry several characters in their index, which is why the loop above asks
    // whether the index contains the first letter and not whether it equals it.
    EXPECT_GE(
        db().number("select count(*) from rubrika_sprav where length(rubrika_name_index) > 1;"),
        10);
}

TEST_F(CityGenerator, FilialCountsMatchTheMembers) {
    // A filial belongs to a rubric by having a rate row for it. The stored count, the distinct
    // filials in rate_sprav and the rows of the st list must be one number. The list is counted
    // without distinct, so a filial listed twice there makes the totals differ.
    for (const QStringList& r : db().rows("select rubrika_id, filial_count from rubrika_sprav;")) {
        EXPECT_EQ(db().number(
                      QStringLiteral(
                          "select count(distinct filial_id) from rate_sprav where rubrika_id = %1;")
                          .arg(r[0])),
                  r[1].toInt());
        EXPECT_EQ(db().number(QStringLiteral("select count(*) from st.rubrika%1;").arg(r[0])),
                  r[1].toInt());
    }
    // The same agreement for sub-rubrics, whose membership is held in filial_podrubrika_sprav and
    // not in rate_sprav.
    for (const QStringList& r :
         db().rows("select podrubrika_id, filial_count from podrubrika_sprav;")) {
        EXPECT_EQ(db().number(QStringLiteral("select count(distinct filial_id) from "
                                             "filial_podrubrika_sprav where podrubrika_id = %1;")
                                  .arg(r[0])),
                  r[1].toInt());
        EXPECT_EQ(db().number(QStringLiteral("select count(*) from st.podrubrika%1;").arg(r[0])),
                  r[1].toInt());
    }
    // Each rubric counts a filial once, so a sum above the number of filials proves that at least
    // one filial is in two or more rubrics.
    EXPECT_GT(db().number("select sum(filial_count) from rubrika_sprav;"), kFilials);
}

TEST_F(CityGenerator, ListRowsCarryTheFilialsRanksRateAndVipInNameOrder) {
    // A list row repeats values kept in main: three ranks from filial_sprav, vip from the
    // organisation, and the rate this filial has in this very rubric. The query counts rows where
    // a copy differs from its source, so 0 means they agree. Both %1 markers are filled by the
    // single arg() call.
    for (const QString& id : db().column("select rubrika_id from rubrika_sprav;")) {
        EXPECT_EQ(db().number(QStringLiteral("select count(*) from st.rubrika%1 a inner join "
                                             "filial_sprav f on (a.filial_id = f.filial_id) "
                                             "inner join org_name_sprav o on (f.org_id = o.org_id) "
                                             "inner join rate_sprav r on "
                                             "(r.filial_id = a.filial_id and r.rubrika_id = %1) "
                                             "where a.addr_seq <> f.addr_seq or "
                                             "a.metro_seq <> f.metro_seq or a.addr_metro_seq <> "
                                             "f.addr_metro_seq or a.rate <> r.rate or "
                                             "a.vip <> o.org_is_vip;")
                                  .arg(id)),
                  0)
            << id.toStdString();
        // Reads the list by rowid, the order in which a scan without ORDER BY normally meets the
        // rows. The name is found through filial_name_sprav's rowid, which is the filial's id.
        const QStringList names =
            db().column(QStringLiteral("select b.filial_name from st.rubrika%1 a inner join "
                                       "filial_name_sprav b on (a.filial_id = b.rowid) "
                                       "order by a.rowid;")
                            .arg(id));
        // is_sorted accepts equal neighbours, so filials of one name may follow each other.
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << id.toStdString();
    }
    // Sub-rubrics have no rates of their own: the rate in their list is the filial's rate in the
    // parent rubric, reached through p.rubrika_id. A change to how rates are written has to reach
    // these lists too.
    for (const QString& id : db().column("select podrubrika_id from podrubrika_sprav;"))
        EXPECT_EQ(db().number(QStringLiteral("select count(*) from st.podrubrika%1 a inner join "
                                             "filial_sprav f on (a.filial_id = f.filial_id) "
                                             "inner join podrubrika_sprav p on (p.podrubrika_id = "
                                             "%1) inner join rate_sprav r on "
                                             "(r.filial_id = a.filial_id and r.rubrika_id = "
                                             "p.rubrika_id) where a.addr_seq <> f.addr_seq "
                                             "or a.rate <> r.rate;")
                                  .arg(id)),
                  0)
            << id.toStdString();
}

TEST_F(CityGenerator, SortRanksAreDistinctAndFollowTheAddress) {
    // Three numbers together prove that a rank column is a permutation of 1 to N. For 1500 filials
    // the text must be "1500 1 1500": as many distinct values as filials, the lowest 1, the
    // highest 1500. A gap would push the highest up, and a shared rank would lower the first
    // number.
    for (const char* col : {"addr_seq", "metro_seq", "addr_metro_seq"})
        EXPECT_EQ(db().text(QStringLiteral("select count(distinct %1) || ' ' || min(%1) || ' ' || "
                                           "max(%1) from filial_sprav;")
                                .arg(QLatin1String(col))),
                  QStringLiteral("%1 1 %1").arg(kFilials))
            << col;
    // By address: street name, then house number.
    const QList<QStringList> rows =
        db().rows("select s.street_name || ' ' || p.street_prefix_name, cast(b.house as integer) "
                  "from filial_sprav a "
                  "inner join streets_sprav s on (a.street_id = s.street_id) inner join "
                  "street_prefix_sprav p on "
                  "(s.street_prefix = p.street_prefix_id) inner join filial_name_sprav b on "
                  "(a.filial_id = b.rowid) "
                  "where a.street_id = (select street_id from streets_sprav where street_name = "
                  "'Невский') order by a.addr_seq;");
    // With one row or none the loop below would compare nothing and pass, so the street must have
    // at least four filials.
    ASSERT_GT(rows.size(), 3);
    // The cast keeps only the leading digits of the house, so "12" and "12А" both give 12, and
    // several filials can share a house. Neighbours may therefore be equal but must not go down.
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1][1].toInt(), rows[i][1].toInt());
    // By metro: station names in order, filials without a station last.
    const QStringList stations =
        db().column("select ifnull(m.metro_name, '') from filial_sprav a left join metro_sprav m "
                    "on (a.metro_id = m.metro_id) order by a.metro_seq;");
    // The left join keeps filials without a station and ifnull turns their name into "", so the
    // list has an entry for each filial and not only for those near the metro.
    QStringList byName = stations;
    // The sort is stable, so names that differ as text but have the same key stay in the order the
    // ranks gave them and do not count as a mismatch.
    std::stable_sort(byName.begin(), byName.end(), [](const QString& a, const QString& b) {
        const auto key = [](const QString& s) {
            // U+FFFF is above all the letters used here, which sends the empty name to the end. Ё
            // is replaced by Е because its code comes before А: "Чёрная речка" is compared as
            // "ЧЕРНАЯ РЕЧКА". The upper-casing comes first, so replacing the capital covers ё as
            // well.
            return s.isEmpty() ? QString(QChar(0xFFFF))
                               : s.toUpper().replace(QChar(0x0401), QChar(0x0415));
        };
        return key(a) < key(b);
    });
    EXPECT_EQ(stations, byName);
}

TEST_F(CityGenerator, StreetsAreRealWithPlaceholdersZeroToNine) {
    // All ten low ids must exist as rows, although the checks below let filials use only one of
    // them.
    EXPECT_EQ(db().column("select street_id from streets_sprav where street_id < 10 order by 1;"),
              words("0 1 2 3 4 5 6 7 8 9"));
    // Street 1 is the blank one: its name and kind give nothing but blanks once joined. text()
    // would also return an empty string for a missing row, but the check above has already shown
    // that the street exists.
    EXPECT_EQ(
        db().text(
            "select trim(street_name || ' ' || p.street_prefix_name) from streets_sprav s inner "
            "join "
            "street_prefix_sprav p on (s.street_prefix = p.street_prefix_id) where street_id = 1;"),
        QString());
    // Some filials point at the blank street instead of holding NULL, so an inner join to the
    // streets does not lose them.
    EXPECT_GT(db().number("select count(*) from filial_sprav where street_id = 1;"), 0);
    EXPECT_EQ(
        db().number(
            "select count(*) from filial_sprav where street_id in (0, 2, 3, 4, 5, 6, 7, 8, 9);"),
        0);
    // Ids from 10 up are the named streets; at least 200 are required besides the ten
    // placeholders.
    EXPECT_GE(db().number("select count(*) from streets_sprav where street_id >= 10;"), 200);
    const QStringList streets =
        db().column("select s.street_name || ' ' || p.street_prefix_name from streets_sprav s "
                    "inner join street_prefix_sprav p on (s.street_prefix = p.street_prefix_id);");
    for (const char* s :
         {"Невский пр.", "Садовая ул.", "реки Фонтанки наб.", "Апраксин пер.", "Сенная пл."})
        EXPECT_TRUE(streets.contains(QString::fromUtf8(s))) << s;
    // The card's main row finds every filial: each street has a row and a kind.
    EXPECT_EQ(
        db().number(
            "select count(*) from filial_sprav a inner join streets_sprav b on (a.street_id = "
            "b.street_id) "
            "inner join street_prefix_sprav c on (b.street_prefix = c.street_prefix_id) inner join "
            "filial_name_sprav d on (a.filial_id = d.rowid);"),
        kFilials);
}

TEST_F(CityGenerator, MetroStationsAreTheRealOnesInAlphabeticalOrder) {
    const QStringList names = db().column("select metro_name from metro_sprav order by metro_id;");
    // The ids follow the alphabet, so the first two names pin the start of the order: "Автово"
    // comes before "Адмиралтейская" because в comes before д. value() gives an empty string for a
    // list that is too short, where [] would be out of range.
    EXPECT_EQ(names.size(), 72);
    EXPECT_EQ(names.value(0), QString::fromUtf8("Автово"));
    EXPECT_EQ(names.value(1), QString::fromUtf8("Адмиралтейская"));
    for (const char* s :
         {"Площадь Восстания", "Невский проспект", "Купчино", "Девяткино", "Чёрная речка"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(s))) << s;
    // NULL means that a filial has no station, and the metro ranking above needs some of these to
    // test that they come last. The next check leaves them out, so it counts only ids that lead to
    // no station.
    EXPECT_GT(db().number("select count(*) from filial_sprav where metro_id is null;"), 0);
    EXPECT_EQ(
        db().number("select count(*) from filial_sprav a where metro_id is not null and not exists "
                    "(select 1 from metro_sprav m where m.metro_id = a.metro_id);"),
        0);
}

TEST_F(CityGenerator, NamesUseTheDirectorysQuoteApostropheAndAmpersandForms) {
    // DISTINCT also returns NULL as a value, so a filial without the flag would add an empty entry
    // and fail the comparison.
    EXPECT_EQ(db().column("select distinct has_quot from filial_sprav order by 1;"),
              words("0 1 2"));
    // has_quot 1: the opening quote is not stored, the closing one is.
    EXPECT_EQ(db().number("select count(*) from filial_sprav a inner join filial_name_sprav b on "
                          "(a.filial_id = b.rowid) "
                          "where a.has_quot = 1 and (b.filial_name like '\"%' or "
                          "instr(b.filial_name, '\"') = 0);"),
              0);
    // Value 2 goes with a "^" in the stored name; a row with the flag but without the character
    // would be counted here.
    EXPECT_EQ(db().number("select count(*) from filial_sprav a inner join filial_name_sprav b on "
                          "(a.filial_id = b.rowid) "
                          "where a.has_quot = 2 and instr(b.filial_name, '^') = 0;"),
              0);
    // A "^" also occurs in names whose flag is 0, so the character alone does not tell which form
    // a name has; has_quot has to be read with it.
    EXPECT_GT(db().number("select count(*) from filial_sprav a inner join filial_name_sprav b on "
                          "(a.filial_id = b.rowid) "
                          "where a.has_quot = 0 and instr(b.filial_name, '^') > 0;"),
              0);
    // The organisation's name is stored as it is shown, with both its quotes.
    EXPECT_EQ(db().number("select count(*) from org_name_sprav where length(org_name) - "
                          "length(replace(org_name, '\"', '')) = 1;"),
              0);
    // The "^" form belongs to filial names only. Organisation names must not contain it, as they
    // are shown without being converted.
    EXPECT_EQ(db().number("select count(*) from org_name_sprav where instr(org_name, '^') > 0;"),
              0);
    EXPECT_GT(
        db().number("select count(*) from filial_name_sprav where instr(filial_name, '&') > 0;"),
        0);
    // The star makes each word a prefix search. The default fts3 tokenizer folds case for ASCII
    // letters only, so a Cyrillic prefix has to be given in each capitalisation that should be
    // found.
    EXPECT_GT(db().number("select count(*) from filial_name_sprav where filial_name match 'апт* OR "
                          "Апт* OR апт* OR АПТ*';"),
              0);
}

TEST_F(CityGenerator, OrganisationsHaveOneOrSeveralFilialsAndAllVipValues) {
    // No filial has the same id as its own organisation, so a query that confuses the two columns
    // cannot find the right row by coincidence.
    EXPECT_EQ(db().number("select count(*) from filial_sprav where org_id = filial_id;"), 0);
    EXPECT_EQ(db().number("select count(*) from filial_sprav a where not exists (select 1 from "
                          "org_name_sprav o where o.org_id = a.org_id);"),
              0);
    // The inner query gives one row per organisation and the outer one counts them: more than 100
    // organisations have a single filial, and more than 5 have three or more.
    EXPECT_GT(db().number("select count(*) from (select org_id from filial_sprav group by org_id "
                          "having count(*) = 1);"),
              100);
    EXPECT_GT(db().number("select count(*) from (select org_id from filial_sprav group by org_id "
                          "having count(*) >= 3);"),
              5);
    const QList<QStringList> vips =
        db().rows("select org_is_vip, count(*) from org_name_sprav group by 1 order by 1;");
    // Guards the indexes below. The groups are ordered by value, and with four of them and the
    // last being 3, the position in the list is used as the vip value.
    ASSERT_EQ(vips.size(), 4);
    EXPECT_EQ(vips[3][0], QStringLiteral("3"));
    // The highest vip value must be rarer than both 1 and 2; value 0 is not compared.
    EXPECT_LT(vips[3][1].toInt(), vips[1][1].toInt());
    EXPECT_LT(vips[3][1].toInt(), vips[2][1].toInt());
    EXPECT_GT(db().number("select count(*) from org_name_sprav where org_notes is not null;"), 0);
    EXPECT_GT(db().number("select count(*) from org_name_sprav where org_notes is null;"), 0);
}

TEST_F(CityGenerator, WorkTimeHasThreeFields) {
    for (const QString& w : db().column("select work_time from filial_sprav;")) {
        const QStringList f = w.split(QLatin1Char('|'));
        // Stops before f[1] and f[2] are read from a text with fewer parts.
        ASSERT_EQ(f.size(), 3) << w.toStdString();
        EXPECT_FALSE(f[0].trimmed().isEmpty());
        EXPECT_FALSE(f[1].trimmed().isEmpty());
        // toInt returns 0 for bad text too, so ok is what tells a failed conversion from a number.
        // The range 1 to 127 means at least one of seven day bits is set and none above them.
        bool ok = false;
        const int mask = f[2].trimmed().toInt(&ok);
        EXPECT_TRUE(ok && mask >= 1 && mask <= 127) << w.toStdString();
    }
    // Mask 31 sets the five lowest bits, the case of a filial that works on days 0 to 4 only. The
    // next check wants some texts with blanks around the bar, so that readers of the field are
    // tested on trimming; that is also why the loop trims.
    EXPECT_GT(db().number("select count(*) from filial_sprav where work_time like '%|%|31';"), 0);
    EXPECT_GT(db().number("select count(*) from filial_sprav where work_time like '% | %';"), 0);
}

TEST_F(CityGenerator, TelephonesUseTheFractionEncoding) {
    EXPECT_EQ(db().number("select count(*) from filial_sprav a where not exists (select 1 from "
                          "phone_sprav p where p.filial_id = a.filial_id);"),
              0);
    // The highest number of telephones at one filial is exactly 3: a fourth would fail, and so
    // would a city where no filial has three.
    EXPECT_EQ(db().number(
                  "select max(n) from (select count(*) as n from phone_sprav group by filial_id);"),
              3);
    // Three kinds of code must occur: none, 812 and another one. NULL NOT IN (812) is NULL and not
    // true, so the third count does not take in the rows without a code.
    EXPECT_GT(db().number("select count(*) from phone_sprav where phone_code is null;"), 0);
    EXPECT_GT(db().number("select count(*) from phone_sprav where phone_code = 812;"), 0);
    EXPECT_GT(db().number("select count(*) from phone_sprav where phone_code not in (812);"), 0);
    // Counts the numbers that lost zeros at the end, so that the padding below is known to have
    // been used.
    int trailingZeros = 0;
    for (const QStringList& r : db().rows("select phone_number, phone_length from phone_sprav;")) {
        // The card's rule: drop "0.", pad with zeros to the length.
        QString digits = r[0].mid(2);
        // A value written with an exponent or a whole part would make mid(2) cut the wrong
        // characters, so the prefix is required before the digits are counted.
        ASSERT_TRUE(r[0].startsWith(QStringLiteral("0."))) << r[0].toStdString();
        if (digits.size() < r[1].toInt())
            ++trailingZeros;
        // A fraction cannot keep zeros at its end, so phone_length says how many digits there
        // were. 1234500 is stored as 0.12345 with length 7; "12345" is shorter than 7 and gets two
        // zeros back.
        while (digits.size() < r[1].toInt())
            digits += QLatin1Char('0');
        EXPECT_EQ(digits.size(), 7);
        // In this city no number begins with 0 once it is restored.
        EXPECT_NE(digits[0], QLatin1Char('0'));
    }
    EXPECT_GT(trailingZeros, 0);
    // The telephone search's range finds numbers by their first digits.
    const QString first = db().text("select substr(phone_number, 3, 4) from phone_sprav limit 1;");
    // || binds tighter than <=, so for the digits 2345 the range runs from 0.2345 to 0.234599999.
    // Seven-digit numbers have three digits left after the first four, and the five nines lie
    // above any of them. The digits come from a stored row, so at least that row must be found.
    EXPECT_GT(db().number(QStringLiteral("select count(*) from phone_sprav where phone_number >= "
                                         "0.%1 and phone_number <= 0.%1 || '99999';")
                              .arg(first)),
              0);
}

TEST_F(CityGenerator, PlacesRatingsKeywordsAndServicesAreFilledIn) {
    // The two ranges do not overlap, so swapped coordinates would fail. The inner join makes the
    // total depend on each filial having its coordinate row as well.
    EXPECT_EQ(db().number(
                  "select count(*) from filial_sprav a inner join coord_sprav c on (a.coord_id = "
                  "c.coord_id) "
                  "where c.coord_x between 59.80 and 60.10 and c.coord_y between 30.10 and 30.60;"),
              kFilials);
    // Rates must reach both ends of the scale and not pass them. Joining them as text also shows
    // that they are whole numbers, since a real would appear as 0.0.
    EXPECT_EQ(db().text("select min(rate) || ' ' || max(rate) from rate_sprav;"),
              QStringLiteral("0 10"));
    // keyword_sprav has no id column; keyword_id refers to the rowid of the fts3 table, so
    // rewriting that table with other rowids would break these links.
    EXPECT_EQ(db().number("select count(*) from filial_keyword_sprav a where not exists (select 1 "
                          "from keyword_sprav k where k.rowid = a.keyword_id);"),
              0);
    EXPECT_GT(db().number("select count(*) from filial_keyword_sprav;"), kFilials / 2);
    EXPECT_GT(
        db().number("select count(*) from keyword_sprav where keyword_name match 'доставка';"), 0);
    // Each of these columns must be filled for some filials and NULL for others, so that a page is
    // tried both with the value and without it.
    for (const char* col : {"site_addr", "mail_addr", "filial_index"}) {
        EXPECT_GT(
            db().number(QStringLiteral("select count(*) from filial_sprav where %1 is not null;")
                            .arg(QLatin1String(col))),
            0)
            << col;
        EXPECT_GT(db().number(QStringLiteral("select count(*) from filial_sprav where %1 is null;")
                                  .arg(QLatin1String(col))),
                  0)
            << col;
    }
    // GLOB respects case, so a site needs a lower-case letter or digit, a dot and then a
    // lower-case letter. In the mail check the LIKE underscore stands for one character, which
    // demands text before the @, after it and after the dot.
    EXPECT_EQ(db().number("select count(*) from filial_sprav where site_addr is not null and "
                          "site_addr not glob '*[a-z0-9].[a-z]*';"),
              0);
    EXPECT_EQ(db().number("select count(*) from filial_sprav where mail_addr is not null and "
                          "mail_addr not like '%_@_%._%';"),
              0);
    EXPECT_GE(db().number("select count(*) from cityinfo_name_sprav;"), 10);
    EXPECT_EQ(db().number("select count(*) from cityinfo_name_sprav a where not exists (select 1 "
                          "from cityinfo_phone_sprav p where p.org_id = a.org_id);"),
              0);
}

TEST(CityGeneratorData, EveryStreetNamesKnownStations) {
    // Names are compared exactly, so a station spelled differently in the street table fails.
    // Splitting an empty text gives one empty name, which is no station, so a street must list at
    // least one.
    QSet<QString> stations;
    for (const auto& s : CityPlaces::stations())
        stations.insert(QString::fromUtf8(s.name));
    for (const auto& street : CityPlaces::streets())
        for (const QString& s : QString::fromUtf8(street.stations).split(QLatin1Char('|')))
            EXPECT_TRUE(stations.contains(s)) << street.name << ": " << s.toStdString();
}

TEST(CityGeneratorFiles, SameSeedSameBytesOtherSeedOtherCity) {
    // Cities a and b share seed 11 and c has 12, all of one size, so the seed is the only thing
    // that can make c differ.
    QTemporaryDir a, b, c;
    ASSERT_TRUE(writeCity(a.path(), 11, 400));
    ASSERT_TRUE(writeCity(b.path(), 11, 400));
    ASSERT_TRUE(writeCity(c.path(), 12, 400));
    // A file that cannot be opened gives empty bytes. Two missing files would then compare equal,
    // which is why the loop first requires that the bytes are not empty.
    const auto bytes = [](const QTemporaryDir& d, const char* name) {
        QFile f(QDir(d.path()).filePath(QLatin1String(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const char* name : {"test.db", "st.db", "local.db"}) {
        EXPECT_FALSE(bytes(a, name).isEmpty()) << name;
        EXPECT_EQ(bytes(a, name), bytes(b, name)) << name;
    }
    // The main file is the one compared between seeds; local.db holds only empty tables and would
    // say nothing about the city.
    EXPECT_NE(bytes(a, "test.db"), bytes(c, "test.db"));
    // No temporary files are left behind.
    EXPECT_EQ(QDir(a.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST(CityGeneratorTool, StepsOnStderrSummaryOnStdout) {
    QTemporaryDir dir;
    QProcess p;
    // The update file goes into the output folder under a name of its own, which the tool accepts;
    // only the three database names are refused.
    p.start(QStringLiteral(ZORVIK_GEN_EXE),
            {QStringLiteral("--out"), dir.path(), QStringLiteral("--filials"), QStringLiteral("60"),
             QStringLiteral("--update-file"), QDir(dir.path()).filePath(QStringLiteral("u.udb"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The text after the last line break is empty and is skipped, so the list size is the number
    // of step lines printed.
    const QStringList steps =
        QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(out.startsWith(QStringLiteral("zorvik-gen: 60 filials"))) << out.toStdString();
    // Exactly three steps, checked before they are indexed. An extra message on stderr fails here,
    // even a harmless warning.
    ASSERT_EQ(steps.size(), 3);
    EXPECT_TRUE(steps[0].startsWith(QStringLiteral("zorvik-gen: drawing a city of 60 filials")));
    EXPECT_TRUE(
        steps[1].startsWith(QStringLiteral("zorvik-gen: writing test.db, st.db and local.db")));
    EXPECT_TRUE(steps[2].startsWith(QStringLiteral("zorvik-gen: writing the sample update")));
}

TEST(CityGeneratorTool, OptionsAndExitCodes) {
    QTemporaryDir dir;
    // Joins both output streams, so the message checks below do not depend on which one the tool
    // used. The lambda returns a value, so it cannot use a fatal assertion for the wait.
    const auto run = [](const QStringList& args, QString* out = nullptr) {
        QProcess p;
        p.start(QStringLiteral(ZORVIK_GEN_EXE), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    };
    QString text;
    EXPECT_EQ(run({QStringLiteral("--help")}, &text), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("Usage: zorvik-gen --out DIR")));
    EXPECT_EQ(run({}, &text), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("--out DIR is required")));
    // This and the next three runs are wrong command lines that must end with 2: an unknown
    // option, a count of 0, a seed that is not a number, and an option without its value.
    EXPECT_EQ(run({QStringLiteral("--out"), dir.path(), QStringLiteral("--colour")}), 2);
    EXPECT_EQ(run({QStringLiteral("--out"), dir.path(), QStringLiteral("--filials"),
                   QStringLiteral("0")}),
              2);
    EXPECT_EQ(
        run({QStringLiteral("--out"), dir.path(), QStringLiteral("--seed"), QStringLiteral("x")}),
        2);
    EXPECT_EQ(run({QStringLiteral("--out")}), 2);

    // This folder does not exist yet, so the run also shows that the tool creates it.
    const QString out = QDir(dir.path()).filePath(QStringLiteral("city"));
    EXPECT_EQ(run({QStringLiteral("--out"), out, QStringLiteral("--filials"), QStringLiteral("60"),
                   QStringLiteral("--seed"), QStringLiteral("5")},
                  &text),
              0);
    EXPECT_TRUE(text.contains(QStringLiteral("60 filials"))) << text.toStdString();
    for (const char* name : {"test.db", "st.db", "local.db"})
        EXPECT_TRUE(QFile::exists(QDir(out).filePath(QLatin1String(name)))) << name;
    // A second run replaces the files.
    EXPECT_EQ(
        run({QStringLiteral("--out"), out, QStringLiteral("--filials"), QStringLiteral("70")}), 0);
    // 70 and not 130 filials shows that the second run replaced the first city and did not add to
    // it. The temporary connection closes at the end of the statement.
    EXPECT_EQ(CCityFiles(out).number("select count(*) from filial_sprav;"), 70);

    // A folder that cannot be made: exit 3 with a message naming it.
    QFile plain(QDir(dir.path()).filePath(QStringLiteral("plain")));
    // An ordinary file now stands where the path needs a folder, so "plain/sub" cannot be created
    // on any system. The command line itself is correct, hence exit code 3 and not 2.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(run({QStringLiteral("--out"), plain.fileName() + QStringLiteral("/sub")}, &text), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("plain/sub"))) << text.toStdString();
}

// --update-file never writes over a directory's own file, however the path
// names it, and writes over another existing file only with --force.
TEST(CityGeneratorTool, AnUpdateFileNeverReplacesADirectorysFile) {
    QTemporaryDir dir;
    const QString city = QDir(dir.path()).filePath(QStringLiteral("city"));
    const QString fresh = QDir(dir.path()).filePath(QStringLiteral("fresh"));
    const QString other = QDir(dir.path()).filePath(QStringLiteral("other.udb"));
    const QString link = QDir(dir.path()).filePath(QStringLiteral("link.udb"));
    // Runs the tool with a small city plus the given options and keeps stderr only, since the
    // refusals are expected there.
    const auto gen = [](const QStringList& extra, QString* err = nullptr) {
        QProcess p;
        p.start(QStringLiteral(ZORVIK_GEN_EXE), QStringList{"--filials", "40"} + extra);
        EXPECT_TRUE(p.waitForFinished(60000));
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };
    ASSERT_EQ(gen({"--out", city}), 0);
    // The link lies outside the city folder and its name says nothing of st.db, so the tool must
    // follow it to see which file would be replaced.
    ASSERT_TRUE(QFile::link(QDir(city).filePath("st.db"), link));
    {
        // The inner block closes the file, so its text is on disk before the tool or bytes() reads
        // it.
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Taken after the first run and before the refused ones, in the name order that the loop below
    // indexes by.
    QList<QByteArray> before;
    for (const char* name : {"test.db", "st.db", "local.db"})
        before << bytes(QDir(city).filePath(QLatin1String(name)));
    // Several rows pass --force to show that it does not lift the ban on the directory's own
    // files. In the "fresh" row st.db does not exist yet, so a test for existing files would miss
    // it; the path has to be compared with those about to be written. The last two rows are
    // ordinary refusals: a foreign file without --force, and a folder even with it.
    const struct {
        const char* name;
        QStringList args;
        int code;
        const char* says;
    } cases[] = {
        {"its test.db",
         {"--out", city, "--update-file", QDir(city).filePath("test.db")},
         2,
         "never replaces"},
        {"its local.db through ..",
         {"--out", city, "--force", "--update-file", city + "/../city/local.db"},
         2,
         "never replaces"},
        {"a symlink to its st.db",
         {"--out", city, "--force", "--update-file", link},
         2,
         "never replaces"},
        {"a file it is about to write",
         {"--out", fresh, "--update-file", fresh + "/st.db"},
         2,
         "never replaces"},
        {"another existing file", {"--out", city, "--update-file", other}, 2, "--force"},
        {"a folder", {"--out", city, "--force", "--update-file", dir.path()}, 2, "folder"},
    };
    // A refusal must leave no trace: the three databases and the foreign file keep their bytes,
    // and the "fresh" folder is not created, so the options are checked before anything is
    // written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString err;
        EXPECT_EQ(gen(c.args, &err), c.code) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(c.says))) << err.toStdString();
        int i = 0;
        for (const char* name : {"test.db", "st.db", "local.db"})
            EXPECT_EQ(bytes(QDir(city).filePath(QLatin1String(name))), before[i++]) << name;
        EXPECT_EQ(bytes(other), "keep me");
        EXPECT_FALSE(QFile::exists(fresh));
    }
    // --force replaces a file that is none of the directory's.
    EXPECT_EQ(gen({"--out", city, "--force", "--update-file", other}), 0);
    // An update file now: its first line is the count of its statements.
    const QByteArray written = bytes(other);
    // The update file is UTF-16, two bytes to a code unit, hence the size divided by 2. fromUtf16
    // uses a byte order mark if there is one and the machine's own order otherwise.
    const QString first = QString::fromUtf16(reinterpret_cast<const char16_t*>(written.constData()),
                                             written.size() / 2)
                              .section(QLatin1Char('\n'), 0, 0);
    bool number = false;
    // toInt sets number in this check, so it has to run before the next one reads it. The hex of
    // the first bytes shows on failure which encoding was really written.
    EXPECT_GT(first.toInt(&number), 0) << written.left(8).toHex().toStdString();
    EXPECT_TRUE(number) << written.left(8).toHex().toStdString();
}
