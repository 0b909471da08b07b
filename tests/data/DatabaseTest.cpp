/*
 * Runs the database layer against real SQLite files and checks what reads, statements, attached
 * files, commits and quoting give, and how each reports a failure. The usual path is a test
 * environment for the folder, a fixture that writes the city file into it, then open() on that
 * file. Tables named with st. or l. exist only after attachDefaults(), which attaches those two
 * files from the folder it is given. The last tests cover the limits set on a connection, the
 * longest path, and comparing text without regard to case.
 */
#include "data/Database.h"
#include "FixtureCity.h"
#include "TestEnv.h"
#include "data/ConnectionHardening.h"
#include "data/Statement.h"
#include "data/TextFold.h"
#include "text/DbTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <clocale>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QStringList columns(CDatabase& db, const QString& table) {
    QStringList names;
    EXPECT_TRUE(db.read(QStringLiteral("pragma %1;").arg(table).toUtf8(), [&](const CDbRow& row) {
                      names << row.text(1);
                  }).ok());
    return names;
}
} // namespace

TEST(Database, SingleValueKeepsLastRowAndFallbackWhenNone) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    city.metro(1, "A").metro(2, "B").metro(3, "C");
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    // The rows come as 1, 2, 3 and the last one stays, so a query with several rows needs an order
    // to give a definite value.
    EXPECT_EQ(db.readInt("select metro_id from metro_sprav order by metro_id;").valueOr(-1), 3);
    EXPECT_EQ(db.readInt("select metro_id from metro_sprav where 0;").valueOr(-1), -1);
    // A failing statement delivers nothing, stops the rest of its text and
    // says so.
    int rows = 0;
    const CDbStatus failed = db.read(QByteArray("select * from no_such_table; select 1;"),
                                     [&](const CDbRow&) { ++rows; });
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.message, "no such table: no_such_table");
    EXPECT_EQ(rows, 0);
}

// A single value says whether it read and whether a row came: a failed read
// is neither a value nor "no row", whatever the caller would fall back on.
TEST(Database, SingleValuesTellAFailedReadFromNoRow) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    city.metro(1, "Автово").metro(2, "Café");
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    const struct {
        const char* sql;
        bool ok;
        bool found;
        int number;
        QString text;
        QString message;
    } cases[] = {
        {"select metro_id, metro_name from metro_sprav order by metro_id;", true, true, 2, "2", {}},
        {"select metro_name from metro_sprav where metro_id = 1;", true, true, 0, "Автово", {}},
        {"select metro_id from metro_sprav where 0;", true, false, 0, {}, {}},
        {"select null;", true, true, 0, {}, {}},
        {"select metro_id from no_such_table;",
         false,
         false,
         0,
         {},
         "no such table: no_such_table"},
        {"select gone from metro_sprav;", false, false, 0, {}, "no such column: gone"},
        // a failure after rows: what came before it is no value either
        {"select metro_id from metro_sprav; select * from no_such_table;", false, false, 2, "2",
         "no such table: no_such_table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // The same text is read once as a number and once as a string, so both readers have to
        // agree on ok, found and message.
        const CDbValue<int> number = db.readInt(c.sql);
        const CDbValue<QString> text = db.readText(c.sql);
        for (const bool ok : {number.ok(), text.ok()})
            EXPECT_EQ(ok, c.ok);
        for (const bool found : {number.found(), text.found()})
            EXPECT_EQ(found, c.found);
        EXPECT_EQ(number.status().message, c.message);
        EXPECT_EQ(text.status().message, c.message);
        // value() is the raw content, even after a failure: in the last case it still holds the 2
        // from the first statement, though found() is false.
        EXPECT_EQ(number.value(), c.number);
        EXPECT_EQ(text.value(), c.text);
        // valueOr() goes by found(), not by the content. "select null;" did find a row, so it
        // gives 0 and an empty text here, not the fallback.
        EXPECT_EQ(number.valueOr(-1), c.found ? c.number : -1);
        EXPECT_EQ(text.valueOr("none"), c.found ? c.text : "none");
    }
}

// A prepared statement tells the end of its rows from a failure, and a
// statement that does not prepare from both.
TEST(Database, StatementsTellTheirEndFromAFailure) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    city.metro(1, "A");
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    // In the last case abs() fails on -9223372036854775808, because the largest 64-bit integer is
    // one less than its magnitude. The row with 1 has been delivered by then.
    const struct {
        const char* sql;
        int rows;
        bool failed;
        const char* message;
    } cases[] = {
        {"select metro_id from metro_sprav;", 1, false, ""},
        {"select metro_id from metro_sprav where 0;", 0, false, ""},
        {"select metro_id from no_such_table;", 0, true, "no such table: no_such_table"},
        // fails at its second row, after the first came
        {"select abs(x) from (select 1 as x union all select -9223372036854775807 - 1);", 1, true,
         "integer overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        CStatement st(db, c.sql);
        int rows = 0;
        // step() returns false both at the end and on an error, so a loop like this has to ask
        // failed() afterwards.
        while (st.step())
            ++rows;
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(st.failed(), c.failed);
        EXPECT_EQ(st.status().ok(), !c.failed);
        EXPECT_EQ(st.status().message, QString::fromUtf8(c.message));
        // The first statement has been stepped to its end, so run() gets a new one. It counts a
        // query as successful whether or not it has rows.
        CStatement again(db, c.sql);
        EXPECT_EQ(again.run(), !c.failed);
    }
}

TEST(Database, ValuesKeepFullUnicodeAndAbsentReadsAsZero) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    city.metro(1, QStringLiteral("Café Ёлка 東京 😀"));
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    EXPECT_EQ(db.readText("select metro_name from metro_sprav;").valueOr(QString()),
              QStringLiteral("Café Ёлка 東京 😀"));
    // A select without a table gives exactly one row, so the checks inside the callback do run.
    // Text converts by its leading number: '12ab' gives 12 and 'x7' gives 0. NULL gives 0 too, and
    // only isNull() tells it from a real zero.
    EXPECT_TRUE(db.read(QByteArray("select NULL, '12ab', 'x7', '-3';"), [](const CDbRow& r) {
                      EXPECT_TRUE(r.isNull(0));
                      EXPECT_EQ(r.toInt(0), 0);
                      EXPECT_EQ(r.toInt(1), 12);
                      EXPECT_EQ(r.toInt(2), 0);
                      EXPECT_EQ(r.toInt(3), -3);
                  }).ok());
}

TEST(Database, AttachesFromProgramFolderWhereverTheMainFileIs) {
    CTestEnv env;
    CTestEnv elsewhere;
    // The city file lies in one environment's folder and attachDefaults() gets the other's, so a
    // search beside the main file would not create the files expected below.
    CFixtureCity city(elsewhere.dataDir());
    city.metro(1, "A");
    // The program folder has no st.db and no local.db at all.
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    EXPECT_TRUE(db.attachDefaults(env.dataDir()).ok());
    EXPECT_TRUE(QFileInfo::exists(env.file("st.db")));
    EXPECT_TRUE(QFileInfo::exists(env.file("local.db")));
    // A missing st.db is an empty file: it attaches, and a list read from it
    // is a failed read (no such table), never an empty list.
    int rows = 0;
    const CDbStatus list =
        db.read(QByteArray("select * from st.rubrika1;"), [&](const CDbRow&) { ++rows; });
    EXPECT_EQ(list.message, "no such table: st.rubrika1");
    EXPECT_EQ(rows, 0);
    // A missing local.db gets its four tables with their columns in order.
    EXPECT_EQ(columns(db, "l.table_info(mem_sprav)"), QStringList({"filial_id", "seq", "vip"}));
    // The order differs between tables: mem_sprav has seq before vip, last_sprav has vip before
    // seq. Inserts that list no columns depend on it, as with values(42, 1, 0), where 42 is
    // filial_id, 1 is seq and 0 is vip.
    EXPECT_EQ(columns(db, "l.table_info(last_sprav)"), QStringList({"filial_id", "vip", "seq"}));
    EXPECT_EQ(columns(db, "l.table_info(notes_change_sprav)"), QStringList({"filial_id", "notes"}));
    EXPECT_EQ(columns(db, "l.table_info(rate_change_sprav)"),
              QStringList({"filial_id", "rate", "rubrika_id"}));
}

TEST(Database, LocalFileWithoutItsTablesGetsThemAndKeepsItsOwn) {
    CTestEnv env;
    CFixtureCity city(env.dataDir(), /*withLocalTables=*/false);
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    EXPECT_TRUE(db.attachDefaults(env.dataDir()).ok());
    EXPECT_TRUE(db.run(QByteArray("insert into l.mem_sprav values(5, 1, 0);")).ok());
    EXPECT_TRUE(db.commit().ok());
    EXPECT_EQ(db.readInt("select filial_id from l.mem_sprav;").valueOr(-1), 5);
    // l.other is not one of the four tables, so it was in the file before attaching. Had it been
    // lost, the read would fail and give -1, not 0.
    EXPECT_EQ(db.readInt("select count(*) from l.other;").valueOr(-1), 0);
}

TEST(Database, OpenFailsForMissingFolderMissingFileAndNonDatabase) {
    CTestEnv env;
    QFile junk(env.file("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // SQLite does not look at a file's content until it first reads from it, so open() has to read
    // something to refuse this one.
    junk.write(QByteArray(4096, 'z'));
    junk.close();
    for (const QString& path :
         {env.file("no/such/folder/test.db"), env.file("absent.db"), env.file("junk.db")}) {
        // A new object for each path, so that no state from an earlier failure can decide the
        // result.
        CDatabase db;
        EXPECT_FALSE(db.open(path)) << path.toStdString();
        EXPECT_TRUE(db.openFailed());
        // Every statement then fails quietly.
        EXPECT_EQ(db.readInt("select 1;").valueOr(-7), -7);
    }
    // SQLite's plain open would create a missing file; a failed open here must leave nothing
    // behind.
    EXPECT_FALSE(QFileInfo::exists(env.file("absent.db")));
}

TEST(Database, CommittedFavouriteSurvivesKillingTheProcess) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    const QString path = city.dbPath();
    const QString folder = env.dataDir();
    // The fork comes before any connection exists, because an SQLite connection must not be
    // carried into a child process.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child leaves only by _exit() or the signal. Returning would let it go on with the
        // parent's remaining tests.
        CDatabase db;
        if (!db.open(path))
            _exit(3);
        // The child reports a failed step by its exit code, not by a test.
        if (!db.attachDefaults(folder).ok() ||
            !db.run(QByteArray("insert into l.mem_sprav values(42, 1, 0);")).ok() ||
            !db.commit().ok() ||
            !db.run(QByteArray("insert into l.mem_sprav values(43, 2, 0);")).ok()) // not committed
            _exit(5);
        // SIGKILL cannot be caught, so no destructor or exit handler gets to commit or roll back
        // row 43. The next line is reached only if the signal could not be sent.
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // An exit code of 3, 4 or 5 means that a step in the child failed; it then counts as exited,
    // not signalled, and the test stops here.
    ASSERT_TRUE(WIFSIGNALED(status));
    CDatabase db;
    ASSERT_TRUE(db.open(path));
    EXPECT_TRUE(db.attachDefaults(folder).ok());
    // Row 42 was committed and stays; row 43 was still in an open transaction and is gone when the
    // file is opened again.
    EXPECT_EQ(db.readInt("select count(*) from l.mem_sprav;").valueOr(-1), 1);
    EXPECT_EQ(db.readInt("select filial_id from l.mem_sprav;").valueOr(-1), 42);
}

TEST(Database, TypedTextIsOneLiteral) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    city.keyword(1, "банк");
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    const QString hostile[] = {
        "O'Brien",
        "'; drop table metro_sprav; --",
        "a\" OR \"b",
        "банк OR *",
        "x' || (select 1) || '",
        "NEAR/3 -банк",
        "\\'\\",
        "💥;'--",
    };
    for (const QString& text : hostile) {
        // Quoted form and bound form both give back exactly what was typed.
        EXPECT_EQ(
            db.readText(("select " + CDatabase::literal(text) + ";").toUtf8()).valueOr(QString()),
            text);
        // Parameters count from 1, result columns from 0.
        CStatement st(db, "select ?1;");
        st.bind(1, text);
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.text(0), text);
    }
    // The table is empty in this fixture, so 0 shows that it still exists; after a drop the read
    // would fail and give -1.
    EXPECT_EQ(db.readInt("select count(*) from metro_sprav;").valueOr(-1), 0);
    // literal() adds the quotes itself, so callers must not. A zero character is left out, since
    // it could end the statement's text early.
    EXPECT_EQ(CDatabase::literal(QString("a") + QChar(0) + "b"), QStringLiteral("'ab'"));
}

TEST(Database, FormatNumbersOnly) {
    // The text goes through printf rules: %d takes the 12, and a percent sign meant for SQL has to
    // be doubled, so %%2 arrives as %2.
    EXPECT_EQ(CDatabase::format("select * from st.rubrika%d order by a.vip%%2 desc;", 12),
              QByteArray("select * from st.rubrika12 order by a.vip%2 desc;"));
    // The result is as long as its arguments make it, with no cut at a fixed buffer size.
    const QByteArray longText = CDatabase::format("%s", QByteArray(5000, 'x').constData());
    EXPECT_EQ(longText.size(), 5000);
}

TEST(Database, RealsReadTheSameUnderAnyLocale) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    // With a null argument setlocale() only reports the current setting. The string it points to
    // may change with the next call, so it is copied.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // A locale with a decimal comma, when the machine has one.
    std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    EXPECT_TRUE(
        db.read(QByteArray("select 59.934567, '30.5x', NULL, '-1.25';"), [](const CDbRow& r) {
              EXPECT_DOUBLE_EQ(r.toDouble(0), 59.934567);
              // A conversion that follows the locale would expect a comma, stop at the point and
              // give 30.
              EXPECT_DOUBLE_EQ(r.toDouble(1), 30.5);
              EXPECT_DOUBLE_EQ(r.toDouble(2), 0.0);
              EXPECT_DOUBLE_EQ(r.toDouble(3), -1.25);
          }).ok());
    // The locale belongs to the whole process, so later tests would inherit it. The checks above
    // are EXPECTs, which do not return early and skip this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Database, EveryConnectionIsHardenedWhenItOpens) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    // Gives the schema update further down a row to match; without a match it would have nothing
    // to write.
    city.main("create table t(x);");
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    EXPECT_TRUE(CConnectionHardening::isApplied(db.handle()));
    // No pointer out, none in: the tokenizer function is only a name lookup.
    EXPECT_EQ(db.readText("select hex(fts3_tokenizer('simple'));").valueOr("none"), "");
    EXPECT_FALSE(db.run(QByteArray("select fts3_tokenizer('simple', x'4141414141414141');")).ok());
    EXPECT_FALSE(db.run(QByteArray("select load_extension('/nonexistent.so');")).ok());
    // Defensive: the schema cannot be written by hand.
    EXPECT_TRUE(db.run(QByteArray("pragma writable_schema = 1;")).ok());
    EXPECT_FALSE(db.run(QByteArray("update sqlite_master set sql = 'create table t(y)' where "
                                   "name = 't';"))
                     .ok());
    EXPECT_EQ(db.readText("pragma integrity_check;").valueOr(QString()), "ok");
    // Untrusted schema: a view may not run a function that is not harmless.
    city.main("create view v as select load_extension('x') as y;");
    // Creating the view succeeds, because SQLite looks at its functions only when the view is
    // used. The select is therefore the step that must fail.
    EXPECT_FALSE(db.run(QByteArray("select * from v;")).ok());
}

TEST(Database, APathTooLongForSqliteIsToldApartFromADamagedFile) {
    CTestEnv env;
    // Folders nested until the file's path has exactly the wanted length.
    const auto fileOfLength = [&](int bytes) {
        // Symbolic links are resolved first, so that the length counted here is that of the real
        // path.
        QString dir = QDir(env.dataDir()).canonicalPath();
        const QString name = QStringLiteral("/test.db");
        int need = bytes - int(dir.size() + name.size());
        while (need > 0) {
            // Each round adds a slash and segment - 1 letters. With 202 bytes to go, 201 would
            // leave a single byte for a bare slash, so the round takes 200 and the next adds a
            // slash and one letter.
            int segment = qMin(need, 201); // a slash and up to 200 letters
            if (need - segment == 1)
                --segment; // never leave one byte, which no folder can take
            dir += QLatin1Char('/') + QString(segment - 1, QLatin1Char('d'));
            need -= segment;
        }
        QDir().mkpath(dir);
        QString path = dir + name;
        // Copies test.db, so the lambda may be called only after the fixture below has written
        // that file.
        QFile::copy(env.file("test.db"), path);
        return path;
    };
    {
        // The block ends the fixture's life before its file is copied.
        CFixtureCity city(env.dataDir());
        city.metro(1, "A");
    }
    const int limit = CDbPathLimit::maxBytes();
    const QString fits = fileOfLength(limit);
    const QString tooLong = fileOfLength(limit + 1);
    // The lambda counts characters while the limit counts bytes; the two agree only when the
    // folder's path is plain ASCII, which these lines confirm before the limit is tested.
    ASSERT_EQ(CDbPathLimit::bytes(fits), limit);
    ASSERT_EQ(CDbPathLimit::bytes(tooLong), limit + 1);

    CDatabase db;
    EXPECT_TRUE(db.open(fits));
    EXPECT_FALSE(CDbPathLimit::tooLong(fits));
    EXPECT_EQ(db.readInt("select count(*) from metro_sprav;").valueOr(-1), 1);
    // The same object still has the shorter path open, so this also checks that a second open()
    // reports its own result and not the earlier one.
    EXPECT_FALSE(db.open(tooLong));
    EXPECT_TRUE(CDbPathLimit::tooLong(tooLong));
    EXPECT_TRUE(CDbPathTexts::tooLong(tooLong).contains(tooLong));
    EXPECT_FALSE(CDbPathLimit::tooLong(env.file("test.db")));
}

// The connection's LIKE and zorvik_fold ignore the case of every alphabet
// and ё against е, as the built-in LIKE does for Latin letters alone.
TEST(TextFold, LikeAndFoldAsARussianUserTypes) {
    CTestEnv env;
    const QString path = env.dataDir() + QStringLiteral("/fold.db");
    {
        // open() refuses a missing file, so an empty one is made first; SQLite takes that as a
        // database without tables.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    CDatabase db;
    ASSERT_TRUE(db.open(path));
    // An underscore stands for one character, not one byte: 'апт_ка' matches although each
    // Cyrillic letter takes two bytes in UTF-8. A wildcard after the escape character stands for
    // itself.
    const struct {
        const char* expression;
        int result;
    } cases[] = {
        {"'Зелёный попугай' like 'зеленый%'", 1},
        {"'Ёлочка' like 'ел%'", 1},
        {"'елочка' like 'ЁЛ%'", 1},
        {"'АПТЕКА' like 'апт_ка'", 1},
        {"'Café' like 'CAFÉ'", 1},
        {"'Аптека' like 'апт'", 0},
        {"'Аптека' like 'Й%'", 0},
        {"'50%' like '50\\%' escape '\\'", 1},
        {"'500' like '50\\%' escape '\\'", 0},
        {"'a_b' like 'a\\_b' escape '\\'", 1},
        {"'axb' like 'a\\_b' escape '\\'", 0},
        {"'ёжик' like '%ЕЖ%'", 1},
        {"'' like '%'", 1},
        // many wildcards cost no more than the product of the lengths
        {"'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' like '%a%a%a%a%a%a%a%a%a%a%a%b'", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.readInt(QByteArray("select ") + c.expression + ";").valueOr(-1), c.result)
            << c.expression;
    // LIKE and IS bind equally and from the left, so this asks whether (null like 'a') is null. A
    // comparison with NULL must stay NULL and not turn into 0.
    EXPECT_EQ(db.readInt("select null like 'a' is null;").valueOr(-1), 1);
    // Folding lowers the case and turns ё into е, but é keeps its accent, so Cafe and Café remain
    // different words.
    EXPECT_EQ(db.readText("select zorvik_fold('Ёлки-Палки ЁЖ Café');").valueOr(QString()),
              QStringLiteral("елки-палки еж café"));
    // Both sides are folded before they are compared. The prefix below differs only at its sixth
    // letter, ы against а.
    EXPECT_TRUE(CTextFold::startsWith(QStringLiteral("Зелёная ул."), QStringLiteral("ЗЕЛЕН")));
    EXPECT_FALSE(CTextFold::startsWith(QStringLiteral("Зелёная ул."), QStringLiteral("ЗЕЛЁНЫЙ")));
}
