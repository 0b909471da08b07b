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
    db.exec(QStringLiteral("pragma %1;").arg(table).toUtf8(),
            [&](const CDbRow& row) { names << row.text(1); });
    return names;
}
} // namespace

TEST(Database, SingleValueKeepsLastRowAndFallbackWhenNone) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    city.metro(1, "A").metro(2, "B").metro(3, "C");
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    EXPECT_EQ(db.queryInt("select metro_id from metro_sprav order by metro_id;", -1), 3);
    EXPECT_EQ(db.queryInt("select metro_id from metro_sprav where 0;", -1), -1);
    // A failing statement delivers nothing and stops the rest of its text.
    int rows = 0;
    db.exec(QByteArray("select * from no_such_table; select 1;"), [&](const CDbRow&) { ++rows; });
    EXPECT_EQ(rows, 0);
}

TEST(Database, ValuesKeepFullUnicodeAndAbsentReadsAsZero) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    city.metro(1, QStringLiteral("Café Ёлка 東京 😀"));
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    EXPECT_EQ(db.queryText("select metro_name from metro_sprav;"),
              QStringLiteral("Café Ёлка 東京 😀"));
    db.exec(QByteArray("select NULL, '12ab', 'x7', '-3';"), [](const CDbRow& r) {
        EXPECT_TRUE(r.isNull(0));
        EXPECT_EQ(r.toInt(0), 0);
        EXPECT_EQ(r.toInt(1), 12);
        EXPECT_EQ(r.toInt(2), 0);
        EXPECT_EQ(r.toInt(3), -3);
    });
}

TEST(Database, AttachesFromProgramFolderWhereverTheMainFileIs) {
    CTestEnv env;
    CTestEnv elsewhere;
    CFixtureCity city(elsewhere.dataDir());
    city.metro(1, "A");
    // The program folder has no st.db and no local.db at all.
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    db.attachDefaults(env.dataDir());
    EXPECT_TRUE(QFileInfo::exists(env.file("st.db")));
    EXPECT_TRUE(QFileInfo::exists(env.file("local.db")));
    // A missing st.db is an empty file: its lists are empty without an error.
    int rows = 0;
    db.exec(QByteArray("select * from st.rubrika1;"), [&](const CDbRow&) { ++rows; });
    EXPECT_EQ(rows, 0);
    // A missing local.db gets its four tables with their columns in order.
    EXPECT_EQ(columns(db, "l.table_info(mem_sprav)"), QStringList({"filial_id", "seq", "vip"}));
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
    db.attachDefaults(env.dataDir());
    db.exec(QByteArray("insert into l.mem_sprav values(5, 1, 0);"));
    db.commit();
    EXPECT_EQ(db.queryInt("select filial_id from l.mem_sprav;", -1), 5);
    EXPECT_EQ(db.queryInt("select count(*) from l.other;", -1), 0);
}

TEST(Database, OpenFailsForMissingFolderMissingFileAndNonDatabase) {
    CTestEnv env;
    QFile junk(env.file("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'z'));
    junk.close();
    for (const QString& path :
         {env.file("no/such/folder/test.db"), env.file("absent.db"), env.file("junk.db")}) {
        CDatabase db;
        EXPECT_FALSE(db.open(path)) << path.toStdString();
        EXPECT_TRUE(db.openFailed());
        // Every statement then fails quietly.
        EXPECT_EQ(db.queryInt("select 1;", -7), -7);
    }
    EXPECT_FALSE(QFileInfo::exists(env.file("absent.db")));
}

TEST(Database, CommittedFavouriteSurvivesKillingTheProcess) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    const QString path = city.dbPath();
    const QString folder = env.dataDir();
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        CDatabase db;
        if (!db.open(path))
            _exit(3);
        db.attachDefaults(folder);
        db.exec(QByteArray("insert into l.mem_sprav values(42, 1, 0);"));
        db.commit();
        db.exec(QByteArray("insert into l.mem_sprav values(43, 2, 0);")); // not committed
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    CDatabase db;
    ASSERT_TRUE(db.open(path));
    db.attachDefaults(folder);
    EXPECT_EQ(db.queryInt("select count(*) from l.mem_sprav;", -1), 1);
    EXPECT_EQ(db.queryInt("select filial_id from l.mem_sprav;", -1), 42);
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
        EXPECT_EQ(db.queryText(("select " + CDatabase::literal(text) + ";").toUtf8()), text);
        CStatement st(db, "select ?1;");
        st.bind(1, text);
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.text(0), text);
    }
    EXPECT_EQ(db.queryInt("select count(*) from metro_sprav;", -1), 0);
    EXPECT_EQ(CDatabase::literal(QString("a") + QChar(0) + "b"), QStringLiteral("'ab'"));
}

TEST(Database, FormatNumbersOnly) {
    EXPECT_EQ(CDatabase::format("select * from st.rubrika%d order by a.vip%%2 desc;", 12),
              QByteArray("select * from st.rubrika12 order by a.vip%2 desc;"));
    const QByteArray longText = CDatabase::format("%s", QByteArray(5000, 'x').constData());
    EXPECT_EQ(longText.size(), 5000);
}

TEST(Database, RealsReadTheSameUnderAnyLocale) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // A locale with a decimal comma, when the machine has one.
    std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    db.exec(QByteArray("select 59.934567, '30.5x', NULL, '-1.25';"), [](const CDbRow& r) {
        EXPECT_DOUBLE_EQ(r.toDouble(0), 59.934567);
        EXPECT_DOUBLE_EQ(r.toDouble(1), 30.5);
        EXPECT_DOUBLE_EQ(r.toDouble(2), 0.0);
        EXPECT_DOUBLE_EQ(r.toDouble(3), -1.25);
    });
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Database, EveryConnectionIsHardenedWhenItOpens) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    city.main("create table t(x);");
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    EXPECT_TRUE(CConnectionHardening::isApplied(db.handle()));
    // No pointer out, none in: the tokenizer function is only a name lookup.
    EXPECT_EQ(db.queryText("select hex(fts3_tokenizer('simple'));", "none"), "");
    EXPECT_NE(db.exec(QByteArray("select fts3_tokenizer('simple', x'4141414141414141');")),
              SQLITE_OK);
    EXPECT_NE(db.exec(QByteArray("select load_extension('/nonexistent.so');")), SQLITE_OK);
    // Defensive: the schema cannot be written by hand.
    db.exec(QByteArray("pragma writable_schema = 1;"));
    EXPECT_NE(db.exec(QByteArray("update sqlite_master set sql = 'create table t(y)' where "
                                 "name = 't';")),
              SQLITE_OK);
    EXPECT_EQ(db.queryText("pragma integrity_check;"), "ok");
    // Untrusted schema: a view may not run a function that is not harmless.
    city.main("create view v as select load_extension('x') as y;");
    EXPECT_NE(db.exec(QByteArray("select * from v;")), SQLITE_OK);
}

TEST(Database, APathTooLongForSqliteIsToldApartFromADamagedFile) {
    CTestEnv env;
    // Folders nested until the file's path has exactly the wanted length.
    const auto fileOfLength = [&](int bytes) {
        QString dir = QDir(env.dataDir()).canonicalPath();
        const QString name = QStringLiteral("/test.db");
        int need = bytes - int(dir.size() + name.size());
        while (need > 0) {
            int segment = qMin(need, 201); // a slash and up to 200 letters
            if (need - segment == 1)
                --segment; // never leave one byte, which no folder can take
            dir += QLatin1Char('/') + QString(segment - 1, QLatin1Char('d'));
            need -= segment;
        }
        QDir().mkpath(dir);
        QString path = dir + name;
        QFile::copy(env.file("test.db"), path);
        return path;
    };
    {
        CFixtureCity city(env.dataDir());
        city.metro(1, "A");
    }
    const int limit = CDbPathLimit::maxBytes();
    const QString fits = fileOfLength(limit);
    const QString tooLong = fileOfLength(limit + 1);
    ASSERT_EQ(CDbPathLimit::bytes(fits), limit);
    ASSERT_EQ(CDbPathLimit::bytes(tooLong), limit + 1);

    CDatabase db;
    EXPECT_TRUE(db.open(fits));
    EXPECT_FALSE(CDbPathLimit::tooLong(fits));
    EXPECT_EQ(db.queryInt("select count(*) from metro_sprav;", -1), 1);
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
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    CDatabase db;
    ASSERT_TRUE(db.open(path));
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
        EXPECT_EQ(db.queryInt(QByteArray("select ") + c.expression + ";", -1), c.result)
            << c.expression;
    EXPECT_EQ(db.queryInt("select null like 'a' is null;", -1), 1);
    EXPECT_EQ(db.queryText("select zorvik_fold('Ёлки-Палки ЁЖ Café');"),
              QStringLiteral("елки-палки еж café"));
    EXPECT_TRUE(CTextFold::startsWith(QStringLiteral("Зелёная ул."), QStringLiteral("ЗЕЛЕН")));
    EXPECT_FALSE(CTextFold::startsWith(QStringLiteral("Зелёная ул."), QStringLiteral("ЗЕЛЁНЫЙ")));
}
