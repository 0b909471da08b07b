/*
 * Starts the query tool as a separate process on small made-up directories and checks what a
 * calling script would see: the exit code, stdout and stderr. Tests on the shared fixture first
 * change its city, if they need to, and then call query(); each run opens the files afresh, so the
 * order of those two steps decides what the tool reads. Tests that need a different folder or new
 * damage for each case build their own environment. Exit code 0 covers an empty result too, 1
 * means no usable criterion, 2 a wrong command line, 3 a directory that cannot be opened, and 4 a
 * search that failed or a filial that is not there.
 */
#include "FixtureCity.h"
#include "SearchCity.h"
#include "TestEnv.h"
#include "ToolOutcome.h"
#include "data/ListOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Outcome = CToolOutcome;

// Every test gets a new temporary folder and a newly filled city, so a test may alter or break its
// tables without touching the next one.
class QueryToolTest : public ::testing::Test {
protected:
    void SetUp() override { fillSearchCity(m_city); }

    // Pass withFolder = false when the arguments name their own folder or when the tool has to run
    // without one. Otherwise the fixture's folder goes in front of the arguments given.
    Outcome query(QStringList args, bool withFolder = true) {
        // The value is prepended before its option, so the list ends up as --data-dir, the folder,
        // then the test's own arguments.
        if (withFolder)
            args.prepend(m_env.dataDir()), args.prepend("--data-dir");
        QProcess p;
        // The arguments go to the process as a list, with no shell between, so quotes, semicolons,
        // spaces and stars in the cases reach the tool unchanged.
        p.start(ZORVIK_QUERY_BIN, args);
        return finishTool(p, 60000);
    }

    CTestEnv m_env;
    // Must stay below m_env: members are built in the order they are declared, and this one takes
    // its folder from m_env. Destruction runs the other way, so the city goes before its
    // environment.
    CFixtureCity m_city{m_env.dataDir()};
};

TEST_F(QueryToolTest, ListsRowsWithNameAndAddress) {
    // The columns are rate, vip, filial id, name and address. The first row therefore reads as
    // rate 5, vip 1, filial 1; the rates 5, 7, 2 show that the list is not sorted by them.
    const Outcome o = query({"--rubric", "12"});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    // vip 1 first, then the table's own order.
    EXPECT_EQ(o.out, "5\t1\t1\tРомашка\tст. м. Гостиный двор, Садовая ул., 7, корп.2\n"
                     "7\t0\t3\tИка\tст. м. Сенная площадь, Садовая ул., 7\n"
                     "2\t0\t5\tКафе Not Found\tст. м. Гостиный двор, Садовая ул.\n");
    EXPECT_TRUE(o.err.isEmpty());
}

// --text prints the box's rows in its order; a text found in the other
// keyboard layout says so on stderr; other criteria do not mix with it.
TEST_F(QueryToolTest, TextSearchesAsTheBoxDoes) {
    // The columns here are kind, id, name, address and a fifth that depends on the match: the
    // house number typed after a street, or the telephone found. It is empty for the others, but
    // its tab is still printed.
    const struct {
        QStringList args;
        int exit;
        QString out;
        QString err;
    } cases[] = {
        {{"--text", "ика"},
         0,
         "brand\t9\tИка\t\t\nfilial\t3\tИка\tст. м. Сенная площадь, Садовая ул., 7\t\n",
         ""},
        {{"--text", "кафе", "--limit", "1"}, 0, "rubric\t12\tКафе\t\t\n", ""},
        {{"--text", "невск 12"}, 0, "street\t346\tНевский пр.\t\t12\n", ""},
        {{"--text", "3456789"},
         0,
         "phone\t1\tРомашка\tст. м. Гостиный двор, Садовая ул., 7, корп.2\t(8812)3456789\n",
         ""},
        {{"--text", "ytdcrbq"},
         0,
         "street\t346\tНевский пр.\t\t\n",
         "zorvik-query: searched in the other keyboard layout: невский\n"},
        {{"--text", "\"NOT*"},
         0,
         "filial\t5\tКафе Not Found\tст. м. Гостиный двор, Садовая ул.\t\n",
         ""},
        {{"--text", "zzzz"}, 0, "", ""},
    };
    for (const auto& c : cases) {
        // The case with a quote, NOT and a star must find the name that holds "Not": characters
        // with a meaning in a full-text query may not turn into an error or an operator.
        const Outcome o = query(c.args);
        EXPECT_EQ(o.exitCode, c.exit) << c.args.join(' ').toStdString();
        EXPECT_EQ(o.out, c.out) << c.args.join(' ').toStdString();
        EXPECT_EQ(o.err, c.err) << c.args.join(' ').toStdString();
    }
    // The same two hits as the first case, now with named fields; row 1 is the filial, after the
    // brand.
    const Outcome json = query({"--text", "ика", "--format", "json"});
    const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].toObject()["kind"].toString(), "filial");
    EXPECT_EQ(rows[1].toObject()["id"].toInt(), 3);
    EXPECT_EQ(rows[1].toObject()["address"].toString(), "ст. м. Сенная площадь, Садовая ул., 7");
    // "--text" beside another criterion is a wrong command line, not a narrower search.
    EXPECT_EQ(query({"--text", "ика", "--rubric", "12"}).exitCode, 2);
}

TEST_F(QueryToolTest, SortKeysAndNameOrder) {
    // A search by street has no rubric to take a rate or vip from, so both columns are 0, even for
    // filial 1, which has 5 and 1 in rubric 12. With no vip to put first, the rows run by name.
    const Outcome byName = query({"--street", "345"});
    EXPECT_EQ(byName.exitCode, 0);
    EXPECT_EQ(byName.out, "0\t0\t7\tАптека\t Садовая ул., 7, корп.3\n"
                          "0\t0\t3\tИка\tст. м. Сенная площадь, Садовая ул., 7\n"
                          "0\t0\t5\tКафе Not Found\tст. м. Гостиный двор, Садовая ул.\n"
                          "0\t0\t1\tРомашка\tст. м. Гостиный двор, Садовая ул., 7, корп.2\n");
    // The fixture's address ranks run backwards by filial id.
    const Outcome byAddress = query({"--street", "345", "--sort", "address"});
    // With ranks that run backwards by id, filial 7 is the first line and filial 1 the fourth.
    EXPECT_EQ(byAddress.out.section('\n', 0, 0), "0\t0\t7\tАптека\t Садовая ул., 7, корп.3");
    EXPECT_EQ(byAddress.out.section('\n', 3, 3),
              "0\t0\t1\tРомашка\tст. м. Гостиный двор, Садовая ул., 7, корп.2");
}

// --limit reads the list as the list page does: from the ranks when the
// directory has them, whole when it has not; the rows are the same either way.
TEST_F(QueryToolTest, LimitPrintsTheFirstRowsOfTheList) {
    // JSON is used because each row then carries its field names, which lets the rows be counted
    // by a key.
    const QStringList search = {"--street", "345", "--sort", "address", "--format", "json"};
    const QString whole = query(search).out;
    const Outcome plain = query(search + QStringList{"--limit", "2"});
    // The ranks are built between the two limited runs, so the first reads a directory without
    // them and the second one with them.
    m_city.main(QString::fromUtf8(CListOrder::rebuildSql()));
    const Outcome ranked = query(search + QStringList{"--limit", "2"});
    for (const Outcome& o : {plain, ranked}) {
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        // Only the text before the second "}," is compared with the whole list, because the short
        // array closes where the long one goes on.
        EXPECT_TRUE(whole.startsWith(o.out.section(QStringLiteral("},"), 0, 1)));
        EXPECT_EQ(o.out.count(QStringLiteral("\"filial_id\"")), 2);
    }
    EXPECT_EQ(ranked.out, plain.out);
    // Zero is a valid limit that prints nothing, while a limit that is no number is refused.
    EXPECT_EQ(query({"--street", "345", "--limit", "0"}).out, "");
    EXPECT_EQ(query({"--street", "345", "--limit", "many"}).exitCode, 2);
}

TEST_F(QueryToolTest, ExplainPrintsTextKindAndStatement) {
    // The output has three parts: the search text, its kind, and the statement that is run. The
    // house 7 turns into the prefix match '7*', and the sort keys appear only in the statement, in
    // the order given: rating, then metro.
    const Outcome o =
        query({"--rubric", "12", "--house", "7", "--sort", "rating,metro", "--explain"});
    EXPECT_EQ(o.exitCode, 0);
    // The remainder by 2 puts odd vip values first, ahead of every chosen sort key. The statement
    // ends its order with the rowid, so rows with equal keys keep a fixed order.
    const QString base =
        "select distinct a.rate, a.vip, a.filial_id from st.rubrika12 a inner join "
        "filial_name_sprav b on (a.filial_id = b.rowid) where house match '7*' "
        "order by a.vip%2 desc";
    EXPECT_EQ(o.out, base + "\nkind 1\n" + base + " ,  a.rate desc,  a.metro_seq, a.rowid;\n");
}

TEST_F(QueryToolTest, NoRowsIsStillSuccess) {
    const Outcome o = query({"--name", "Незнакомое"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(o.out.isEmpty());
}

TEST_F(QueryToolTest, ErrorsAndExitCodes) {
    // A sort key alone is no criterion, and a name of blanks with a phone of bare brackets counts
    // as marked but not filled, hence two different messages for code 1. In the --db case the
    // fixture's good folder is passed as well, and the explicit path is the one that counts.
    const struct {
        QStringList args;
        int exitCode;
        QString errContains;
    } cases[] = {
        {{}, 1, "Для поиска не отмечено ни одно поле"},
        {{"--sort", "address"}, 1, "Для поиска не отмечено ни одно поле"},
        {{"--name", "  ", "--phone", "()"}, 1, "Для поиска не заполнено ни одно поле"},
        {{"--street", "Садовая"}, 2, "Usage:"},
        {{"--rubric", "12x"}, 2, "Usage:"},
        {{"--colour", "red"}, 2, "Usage:"},
        {{"--name"}, 2, "Usage:"},
        {{"--sort", "size", "--name", "x"}, 2, "Usage:"},
        {{"--db", "/nonexistent/city.db", "--name", "x"},
         3,
         "no directory: the folder /nonexistent does not exist"},
        {{"--name", "x", "--format", "xml"}, 2, "Usage:"},
        {{"--name", "x", "--format"}, 2, "Usage:"},
        {{"--name", "x", "stray"}, 2, "Usage:"},
        {{"-x", "--name", "x"}, 2, "Usage:"},
        {{"--open-at", "2026-13-01T10:00"}, 2, "--open-at needs YYYY-MM-DDTHH:MM"},
        {{"--open-at", "2026-12-14 10:00"}, 2, "--open-at needs YYYY-MM-DDTHH:MM"},
        {{"--open-at", "2026-12-14T10:00", "--open-now"}, 2, "exclude each other"},
        {{"--vcard", "x"}, 2, "--vcard needs a number"},
        {{"--vcard", "1", "--name", "x"}, 2, "--vcard takes no search options"},
        {{"--vcard", "99"}, 4, "no filial 99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome o = query(c.args);
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_TRUE(o.err.contains(c.errContains)) << o.err.toStdString();
        // Whatever the error, stdout stays empty, so a script that reads only the rows never takes
        // a message for one.
        EXPECT_TRUE(o.out.isEmpty());
    }
}

// A folder or directory file that is not there is named with the commands
// that make a city; a file that is there and does not open keeps SQLite's
// words. Nothing is created on the way.
TEST(QueryToolData, AMissingFolderOrDirectoryIsNamedWithTheWayOut) {
    CTestEnv env;
    QDir().mkpath(env.file("empty"));
    QDir().mkpath(env.file("damaged"));
    {
        QFile junk(env.file("damaged/test.db"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        // The file exists and has content but no SQLite header, so it fails as a damaged database
        // and not as a missing one.
        junk.write(QByteArray(4096, '\x17'));
    }
    const QString nowhere = env.file("nowhere");
    const QString empty = env.file("empty");
    // With --db the message names the file that was asked for, city.db and not test.db, while the
    // suggested command still gets the folder.
    const struct {
        QStringList args;
        QStringList says;
    } cases[] = {
        {{"--data-dir", nowhere},
         {"zorvik-query: no directory: the folder " + nowhere + " does not exist.\n",
          "    zorvik-gen --out " + nowhere + "\n",
          "    zorvik-import --out " + nowhere + " EXTRACT.osm.pbf\n"}},
        {{"--data-dir", empty},
         {"zorvik-query: no directory: the folder " + empty + " holds no test.db.\n",
          "An update cannot make one.", "    zorvik-gen --out " + empty + "\n"}},
        {{"--data-dir", empty, "--db", empty + "/city.db"},
         {"the folder " + empty + " holds no city.db.", "    zorvik-gen --out " + empty + "\n"}},
        {{"--data-dir", env.file("damaged")},
         {"zorvik-query: cannot open the database " + env.file("damaged/test.db")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess p;
        // A valid criterion is added so that the exit code comes from the folder and not from a
        // search with no fields.
        p.start(ZORVIK_QUERY_BIN, c.args + QStringList{"--name", "x"});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 3);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        for (const QString& text : c.says)
            EXPECT_TRUE(err.contains(text)) << err.toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    }
    // SQLite creates a missing file when it is opened with its default flags, so both folders are
    // checked after the runs. Hidden entries count too, as a temporary file could have a dotted
    // name.
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_TRUE(QDir(empty).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// A search that cannot be read is an error with SQLite's words, never an
// empty result; the same for the paged read of --limit.
TEST_F(QueryToolTest, AFailedSearchIsNotNoRows) {
    // The database still opens after the rename, so the failure comes only when the statement is
    // run: code 4, not 3.
    m_city.main("alter table org_name_sprav rename to gone;");
    for (const QStringList& args :
         {QStringList{"--name", "Ромашка"}, QStringList{"--name", "Ромашка", "--limit", "5"},
          QStringList{"--street", "345", "--format", "json"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome o = query(args);
        EXPECT_EQ(o.exitCode, 4);
        EXPECT_TRUE(o.err.contains("zorvik-query: the search failed: no such table: "
                                   "org_name_sprav"))
            << o.err.toStdString();
        // This holds for JSON as well: not even the opening bracket may be out before the search
        // is known to work.
        EXPECT_TRUE(o.out.isEmpty());
    }
}

// Hostile directories. A list table missing for a rubric the directory has
// (or a st.db of no bytes) is a failed search, not an empty list; a rubric
// id the directory does not know still lists nothing. List ranks that lie
// are not believed: --limit prints the full statement's first rows.
TEST_F(QueryToolTest, MissingListTablesFailAndLyingRanksAreNotBelieved) {
    const QString ranks = QString::fromUtf8(CListOrder::rebuildSql());
    const QStringList street = {"--street", "345"};
    const QStringList byAddress = {"--street", "345", "--sort", "address"};
    const QStringList named = {"--name", "Ромашка"};
    // Each case damages a city of its own through make. The last one changes nothing and sets the
    // boundary: an unknown rubric has no list table either, yet it is an empty result with code 0.
    const struct {
        const char* what;
        std::function<void(CFixtureCity&)> make;
        QStringList args;
        int exitCode;
        const char* err;
    } failing[] = {
        {"rubric list table dropped",
         [](CFixtureCity& c) { c.st("drop table rubrika12;"); },
         {"--rubric", "12"},
         4,
         "the search failed: no such table: st.rubrika12"},
        {"the same through --limit",
         [](CFixtureCity& c) { c.st("drop table rubrika12;"); },
         {"--rubric", "12", "--limit", "5"},
         4,
         "no such table: st.rubrika12"},
        {"sub-rubric list table dropped",
         [](CFixtureCity& c) { c.st("drop table podrubrika5;"); },
         {"--subrubric", "5"},
         4,
         "no such table: st.podrubrika5"},
        {"st.db of no bytes",
         [](CFixtureCity& c) {
             // SQLite takes a file of zero bytes for an empty database, so the file can be
             // attached without an error and only the table is missing.
             QFile f(QDir(c.dir()).filePath("st.db"));
             ASSERT_TRUE(f.resize(0));
         },
         {"--rubric", "12"},
         4,
         "no such table: st.rubrika12"},
        {"a rubric the directory does not know", [](CFixtureCity&) {}, {"--rubric", "99"}, 0, ""},
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.what);
        CTestEnv env;
        CFixtureCity city(env.dataDir());
        fillSearchCity(city);
        c.make(city);
        // The case's own folder is passed, so the shared fixture's folder must be left out.
        const Outcome o = query(QStringList{"--data-dir", env.dataDir()} + c.args, false);
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.err))) << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty()) << o.out.toStdString();
    }

    // Most of these would go unnoticed if the ranks were trusted. By name the street lists 7, 3,
    // 5, 1; with filial 3 lost from the ranks, a limit of 2 would print 7 and 5 instead of 7 and
    // 3.
    const struct {
        const char* what;
        const char* sql;
        QStringList args;
    } lying[] = {
        {"a row of list_order deleted", "delete from list_order where filial_id = 3;", street},
        {"a rank absent", "update list_order set name_rank = null where filial_id = 3;", street},
        {"a rank negative", "update list_order set name_rank = -7 where filial_id = 3;", street},
        {"a rank past the count", "update list_order set addr_rank = 1000 where filial_id = 3;",
         byAddress},
        {"a rank index narrowed to part of the rows",
         "drop index idx_list_order_name_rank; create unique index idx_list_order_name_rank on "
         "list_order(name_rank) where filial_id <> 3;",
         street},
        {"list_order_info claims every name is listed",
         "insert into filial_name_sprav(rowid, filial_name) values (99, 'Ромашка'); update "
         "list_order_info set names_listed = 1;",
         named},
        {"a filial's organisation gone, its rank kept",
         "delete from org_name_sprav where org_id = (select org_id from filial_sprav where "
         "filial_id = 7);",
         street},
    };
    for (const auto& c : lying) {
        SCOPED_TRACE(c.what);
        CTestEnv env;
        CFixtureCity city(env.dataDir());
        fillSearchCity(city);
        // The ranks have to be built before the case's SQL, which then spoils them or the rows
        // they were built from.
        city.main(ranks);
        city.main(QString::fromUtf8(c.sql));
        const QStringList args = QStringList{"--data-dir", env.dataDir()} + c.args;
        // The run without a limit is the reference. It has to succeed and print something, or the
        // comparisons below would prove nothing.
        const Outcome whole = query(args, false);
        ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
        ASSERT_FALSE(whole.out.isEmpty());
        // A limit of 10 is more than the list holds and must give all of it, which shows a row
        // lost or moved at the end; 2 stops inside the list of a street.
        for (int limit : {10, 2}) {
            const Outcome o = query(args + QStringList{"--limit", QString::number(limit)}, false);
            EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
            // The first rows are cut out together with their last line end, so for a limit of 2
            // the fields 0 and 1 are compared byte for byte.
            EXPECT_EQ(o.out,
                      whole.out.section('\n', 0, limit - 1, QString::SectionIncludeTrailingSep))
                << limit;
        }
    }
}

TEST_F(QueryToolTest, TabsLineEndsAndBackslashesInTextsAreEscaped) {
    // The street name holds a real tab and a single backslash, so the address column is put to the
    // same test as the name.
    m_city.street(347, "Линия\t1\\2", 0).rubric(30, "Разное");
    // Backslashes are doubled so that the escaping can be undone: a real tab prints as \t, while
    // the text of filial 23, a backslash followed by the letter t, prints as \\t.
    const struct {
        int id;
        QString name;
        QString escaped;
    } cases[] = {
        {20, "Таб\tв имени", "Таб\\tв имени"},
        {21, "Две\nстроки\r\n", "Две\\nстроки\\r\\n"},
        {22, "C:\\каталог\\", "C:\\\\каталог\\\\"},
        {23, "\\t не табуляция", "\\\\t не табуляция"},
    };
    for (const auto& c : cases) {
        CFixtureCity::Filial f;
        f.id = c.id;
        f.name = c.name;
        f.streetId = 347;
        f.house = "5";
        m_city.filial(f);
        m_city.inRubric(30, c.id);
    }
    const Outcome o = query({"--rubric", "30"});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QStringList lines = o.out.split('\n', Qt::SkipEmptyParts);
    // Four filials must give four lines; a raw line end in the name of filial 21 would make more.
    ASSERT_EQ(lines.size(), 4) << o.out.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // With no metro station to begin with, the address starts with a space, as it does for
        // filial 7 of the fixture.
        const QString expected =
            QStringLiteral("0\t0\t%1\t%2\t Линия\\t1\\\\2, 5").arg(c.id).arg(c.escaped);
        EXPECT_TRUE(lines.contains(expected)) << o.out.toStdString();
    }
    // A raw tab in any text would add a sixth field and shift the columns after it.
    for (const QString& line : lines)
        EXPECT_EQ(line.split('\t').size(), 5) << line.toStdString();
}

TEST_F(QueryToolTest, JsonHasNamedFields) {
    // The value has three parts split by bars: the full text, the short text and a number for the
    // days. 31 has its five lowest bits set, which comes out below as five true values and two
    // false.
    m_city.main("update filial_sprav set work_time = 'пн-пт 9-18|9-18|31' where filial_id = 1;");
    // One number with an area code and one without join the number the fixture already has, which
    // makes the three that a vip card can show.
    m_city.phone(1, 813, "1112233").phone(1, std::nullopt, "4445566");
    const Outcome o = query({"--rubric", "12", "--format", "json"});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(o.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << o.out.toStdString();
    const QJsonArray rows = doc.array();
    ASSERT_EQ(rows.size(), 3);
    // The list order of the tab-separated output.
    const QJsonObject first = rows[0].toObject();
    // QJsonObject keeps its keys sorted, so this checks which fields there are, not the order they
    // were printed in.
    EXPECT_EQ(first.keys(), (QStringList{"address", "filial_id", "hours", "name", "open", "rate",
                                         "status", "telephones", "vip"}));
    // A directory without hours as data: unknown, not closed.
    EXPECT_EQ(first["open"], QJsonValue(QJsonValue::Null));
    EXPECT_EQ(first["status"], QJsonValue(""));
    EXPECT_EQ(first["rate"], QJsonValue(5));
    EXPECT_EQ(first["vip"], QJsonValue(1));
    EXPECT_EQ(first["filial_id"], QJsonValue(1));
    EXPECT_EQ(first["name"], QJsonValue("Ромашка"));
    EXPECT_EQ(first["address"], QJsonValue("ст. м. Гостиный двор, Садовая ул., 7, корп.2"));
    // A vip card shows up to three numbers.
    EXPECT_EQ(first["telephones"].toArray().size(), 3);
    EXPECT_EQ(first["telephones"].toArray()[1].toString(), "(813)1112233");
    const QJsonObject hours = first["hours"].toObject();
    EXPECT_EQ(hours["text"], QJsonValue("пн-пт 9-18"));
    EXPECT_EQ(hours["short"], QJsonValue("9-18"));
    EXPECT_EQ(hours["days"].toArray(), (QJsonArray{true, true, true, true, true, false, false}));
    const QJsonObject third = rows[2].toObject();
    EXPECT_EQ(third["filial_id"], QJsonValue(5));
    EXPECT_EQ(third["vip"], QJsonValue(0));
    EXPECT_EQ(third["telephones"].toArray().size(), 1);
    // Filial 5 was given no hours here, and its days are still an array of seven, so a reader can
    // index it without a check.
    EXPECT_EQ(third["hours"].toObject()["days"].toArray().size(), 7);

    // No rows is an empty array, still valid JSON.
    const Outcome none = query({"--name", "Незнакомое", "--format=json"});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(none.out.toUtf8()).array(), QJsonArray());
}

// filial_hours: 1 weekdays 9-21, 3 round the clock, 5 past midnight on
// Friday; the rest unknown. 2026-12-19 is a Saturday.
TEST_F(QueryToolTest, OpenAtKeepsOpenFilialsAndJsonSaysWhy) {
    m_city.main("create table filial_hours(filial_id integer, weekday integer, from_minute "
                "integer, to_minute integer);");
    // Minutes count from the start of the weekday, 1 being Monday. 540 to 1260 is 9:00 to 21:00,
    // and a row of 0 to 0 keeps filial 1 closed at the weekend. Friday's end for filial 5, 1560,
    // is past 1440 and so means 2:00 on Saturday.
    for (int d = 1; d <= 7; ++d) {
        m_city.main(QStringLiteral("insert into filial_hours values(1, %1, %2, %3);")
                        .arg(d)
                        .arg(d <= 5 ? 540 : 0)
                        .arg(d <= 5 ? 1260 : 0));
        m_city.main(QStringLiteral("insert into filial_hours values(3, %1, 0, 1440);").arg(d));
        m_city.main(QStringLiteral("insert into filial_hours values(5, %1, 720, %2);")
                        .arg(d)
                        .arg(d == 5 ? 1560 : 1320));
    }
    // The start minute is inside the opening hours and the end minute is not: filial 1 is open at
    // 09:00 on Monday, not at 08:59. On Saturday at 01:30 filial 5 is still open on Friday's row,
    // since 90 is below 1560 - 1440 = 120; at 02:00 it is closed.
    const struct {
        const char* at;
        const char* ids;
    } cases[] = {
        {"2026-12-14T08:59", "3"}, {"2026-12-14T09:00", "1 3"},   {"2026-12-19T01:30", "3 5"},
        {"2026-12-19T02:00", "3"}, {"2026-12-18T12:00", "1 3 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        const Outcome o = query({"--rubric", "12", "--open-at", c.at});
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        QStringList ids;
        for (const QString& line : o.out.split('\n', Qt::SkipEmptyParts))
            ids << line.section('\t', 2, 2);
        // The rows come in list order, with the vip first, so the ids are sorted to compare only
        // which filials were kept.
        ids.sort();
        EXPECT_EQ(ids.join(' '), QString::fromLatin1(c.ids));
    }
    const Outcome json =
        query({"--street", "345", "--open-at", "2026-12-19T01:30", "--format", "json"});
    const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8()).array();
    // Of the street's four filials, 1 is closed at that time and 7 has no hours; both are left
    // out, so unknown does not count as open.
    ASSERT_EQ(rows.size(), 2) << json.out.toStdString();
    for (const auto& row : rows) {
        const QJsonObject r = row.toObject();
        EXPECT_EQ(r["open"], QJsonValue(true));
        EXPECT_EQ(r["status"],
                  QJsonValue(r["filial_id"].toInt() == 3 ? "Круглосуточно" : "Открыто до 2:00"));
    }
    // Without the criterion every row is there, closed and unknown ones too.
    const Outcome all = query({"--street", "345", "--format", "json"});
    for (const auto& row : QJsonDocument::fromJson(all.out.toUtf8()).array()) {
        // The hours table exists now but has no row for filial 7, so null is decided for each
        // filial and not once for the directory.
        if (row.toObject()["filial_id"].toInt() == 7) {
            EXPECT_EQ(row.toObject()["open"], QJsonValue(QJsonValue::Null));
        }
    }
}

TEST_F(QueryToolTest, VCardOfAFilial) {
    m_city.main("update filial_sprav set site_addr = 'romashka.example', mail_addr = "
                "'a@romashka.example' where filial_id = 1;");
    const Outcome o = query({"--vcard", "1"});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ромашка\r\n"))
        << o.out.toStdString();
    // An ordinary filial's card shows its first telephone.
    for (const char* line : {"TEL;VALUE=text:(8812)3456789\r\n", "URL:http://romashka.example\r\n",
                             "EMAIL:a@romashka.example\r\n"})
        EXPECT_TRUE(o.out.contains(QString::fromUtf8(line))) << line;
    // The card's address, its commas escaped.
    const QString adr = o.out.section("\r\nADR:;;", 1).section("\r\n", 0, 0);
    EXPECT_TRUE(adr.contains("Садовая ул.")) << o.out.toStdString();
    // The pattern finds a comma with no backslash before it. A bare comma would split the address
    // into several values for a vCard reader.
    EXPECT_FALSE(adr.contains(QRegularExpression("[^\\\\],"))) << adr.toStdString();
    EXPECT_TRUE(o.out.endsWith("END:VCARD\r\n"));
}

TEST_F(QueryToolTest, OptionValueAfterSpaceOrEqualsSign) {
    // The value -1 begins with a dash, and after a space it must still be taken as the value of
    // --metro, not as another option.
    const QList<QPair<QStringList, QStringList>> pairs = {
        {{"--rubric", "12"}, {"--rubric=12"}},
        {{"--metro", "-1"}, {"--metro=-1"}},
        {{"--street", "345", "--sort", "address"}, {"--street=345", "--sort=address"}},
        {{"--name", "Ромашка", "--format", "json"}, {"--name=Ромашка", "--format=json"}},
        {{"--keywords", "банк;кафе"}, {"--keywords=банк;кафе"}},
    };
    for (const auto& [spaced, joined] : pairs) {
        SCOPED_TRACE(joined.join(' ').toStdString());
        const Outcome a = query(spaced);
        const Outcome b = query(joined);
        EXPECT_EQ(a.exitCode, 0) << a.err.toStdString();
        EXPECT_EQ(b.exitCode, 0) << b.err.toStdString();
        EXPECT_EQ(a.out, b.out);
    }
    // The last of a repeated option wins.
    EXPECT_EQ(query({"--rubric", "99", "--rubric=12"}).out, query({"--rubric", "12"}).out);
}

TEST_F(QueryToolTest, HelpAndExplicitDatabase) {
    // Help must work with no folder at all, so none is passed.
    const Outcome help = query({"--help"}, false);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: zorvik-query"));
    // Both a folder and a database file are given here. The metro value -1 counts as a criterion:
    // the search runs and finds nothing, which is code 0, not the 1 of a search with no field
    // marked.
    const Outcome o = query({"--db", m_city.dbPath(), "--metro=-1"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(o.out.isEmpty());
}

} // namespace
