// Update files that write into the street map, run by zorvik-update on a
// small city with a map: what is installed, the exit code, the message and
// the map's rows and file size after.

#include "FixtureCity.h"
#include "MapFixture.h"
#include "TestEnv.h"
#include "UpdateFiles.h"
#include "data/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

TEST(MapUpdate, AnUpdateKeepsTheMapWithinItsBounds) {
    const struct {
        const char* what;
        QStringList lines;
        int code;
        const char* message;          // in stderr
        int added;                    // map rows from the update after it
        const char* before = nullptr; // done to the map before the update
    } cases[] = {
        {"a feature within bounds",
         {"insert into map_feature values(900, 4, 3, 'Новая улица', x'0102');"},
         0,
         "",
         1},
        {"a geometry of 30 MB",
         {"insert into map_feature values(900, 4, 3, null, zeroblob(30000000));"},
         7,
         "строка карты больше допустимого размера",
         0},
        {"an index box across the world",
         {"insert into map_index values(900, 0, 1, 0, 1, 7, 17);"},
         5,
         "Обновление базы данных не выполнено: строка карты выходит за границы карты",
         0},
        {"the map's box made the world's",
         {"update map_extent set min_x = -1, max_x = 2;"},
         7,
         "границы карты выходят за пределы земного шара",
         0},
        {"a map whose index no longer reads",
         {"create table t(x integer);"},
         5,
         "Обновление базы данных не выполнено: карта в базе данных повреждена (",
         0,
         "drop table map_index_node;"},
        {"the guard dropped first",
         {"drop trigger map_feature_bound_insert;",
          "insert into map_feature values(900, 4, 3, null, zeroblob(2000000));"},
         5,
         "строка карты больше допустимого размера",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTestEnv env;
        {
            CFixtureCity city(env.dataDir());
            city.filial({.id = 10, .name = "Аптека"});
        }
        MapFixture::write(env.file("test.db"));
        if (c.before) {
            // Past the program's own connections, which keep the index's
            // tables from being written or dropped.
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(env.file("test.db")).constData(), &raw),
                      SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(raw, c.before, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(raw);
        }
        const qint64 sizeBefore = QFileInfo(env.file("test.db")).size();
        const QString file = writeUpdate(env.file("map.udb"),
                                         QStringList{QString::number(c.lines.size())} + c.lines);
        QProcess p;
        p.start(QStringLiteral(ZORVIK_UPDATE_BINARY), {"--data-dir", env.dataDir(), file});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.code) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << err.toStdString();
        CDatabase db;
        ASSERT_TRUE(db.open(env.file("test.db")));
        if (c.before) {
            // Nothing of the update is installed; the index still does not read.
            EXPECT_EQ(db.readInt(QByteArray("select count(*) from sqlite_master where name = 't';"))
                          .valueOr(-1),
                      0);
            continue;
        }
        EXPECT_EQ(db.readInt(QByteArray("select count(*) from map_feature where id >= 900;"))
                          .valueOr(-1) +
                      db.readInt(QByteArray("select count(*) from map_index where id >= 900;"))
                          .valueOr(-1),
                  c.added);
        EXPECT_EQ(db.readInt(QByteArray("select count(*) from map_extent where min_x >= 0 and "
                                        "max_x <= 1;"))
                      .valueOr(-1),
                  1);
        // No room taken by what was refused.
        EXPECT_LT(QFileInfo(env.file("test.db")).size(), sizeBefore + 1024 * 1024);
    }
}

} // namespace
