// zorvik-map on a small directory: the picture it writes, and its exit
// codes for what it cannot draw.

#include "FixtureCity.h"
#include "MapFixture.h"
#include "TestEnv.h"
#include "ToolOutcome.h"
#include "mapdraw/MapStyle.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Outcome = CToolOutcome;

// When set, the tool may write no file larger than a kilobyte: its writes
// past that fail as on a full disk (the signal that would end it is
// ignored, and stays ignored in the program the shell starts).
bool g_smallDisk = false;

// Starts the tool with --data-dir put ahead of args and lets finishTool turn the process into an
// Outcome, with 60000 as its limit. g_smallDisk is read at the moment of the call, so a test sets
// it just before and clears it just after.
Outcome run(const QString& dir, const QStringList& args) {
    QProcess p;
    const QStringList tool = QStringList{"--data-dir", dir} + args;
    // Under sh -c the word after the script becomes $0, here the tool's path, and the rest become
    // "$@", so arguments with spaces or non-Latin letters need no quoting. The limit counts
    // 512-byte blocks: 2 * 512 = 1024 bytes. exec replaces the shell, so the exit code seen is the
    // tool's own.
    if (g_smallDisk)
        p.start(QStringLiteral("/bin/sh"),
                QStringList{"-c", "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"",
                            QStringLiteral(ZORVIK_MAP_BIN)} +
                    tool);
    else
        p.start(QStringLiteral(ZORVIK_MAP_BIN), tool);
    return finishTool(p, 60000);
}

// Fills a database with one filial for each outcome the tests need: 1 stands at the map fixture's
// own point and can be drawn, 2 has no coordinate, 3 has one away from the map. Without withMap
// the filials are the same but there is no street map to draw from.
void city(const QString& dir, bool withMap) {
    CFixtureCity c(dir);
    c.main(QStringLiteral("insert into coord_sprav values(1, %1, %2);"
                          "insert into coord_sprav values(3, 10.5, 20.5);")
               .arg(MapFixture::kLat)
               .arg(MapFixture::kLon));
    c.filial({.id = 1, .name = "Аптека", .coordId = 1});
    c.filial({.id = 2, .name = "Киоск"});
    c.filial({.id = 3, .name = "Далеко", .coordId = 3});
    if (withMap)
        MapFixture::write(c.dbPath());
}

TEST(MapTool, DrawsTheFilialAtBothScales) {
    CTestEnv env;
    city(env.dataDir(), true);
    const QString png = env.file(QStringLiteral("map.png"));
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const Outcome o = run(env.dataDir(), {"--filial", "1", "--zoom", "16", "--scale",
                                              QString::number(scale), "--out", png});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        QImage image(png);
        // The scale multiplies the pixels, not the area shown: 240 x 217 at scale 1, 480 x 434 at
        // scale 2. Both runs write to the same path, so the second size also shows that an
        // existing picture is replaced.
        ASSERT_EQ(image.size(), QSize(240, 217) * scale);
        // The filial asked for is the middle of the picture: 240 / 2 = 120 and 217 / 2 = 108,
        // rounded down. At scale 2 the pixel is (240, 216).
        const QColor centre = image.pixelColor(120 * scale, 108 * scale);
        EXPECT_LT(std::abs(centre.red() - CMapStyle::kMarker.red()), 12);
        EXPECT_TRUE(o.out.contains(QStringLiteral("2 street names"))) << o.out.toStdString();
    }
}

TEST(MapTool, ExitCodesForWhatItCannotDraw) {
    CTestEnv env;
    city(env.dataDir(), true);
    CTestEnv bare;
    city(bare.dataDir(), false);
    CTestEnv none;
    // A map whose index no longer reads: its root node cut short, or gone.
    CTestEnv cut;
    city(cut.dataDir(), true);
    CTestEnv gone;
    city(gone.dataDir(), true);
    // Both statements decay to const char*, so the two pairs share one type, which the braced list
    // needs.
    for (const auto& [dir, sql] :
         {std::pair{cut.dataDir(), "update map_index_node set data = x'0001' where nodeno = 1;"},
          std::pair{gone.dataDir(), "drop table map_index_node;"}}) {
        sqlite3* raw = nullptr;
        // sqlite3_open creates a file that is absent, so a wrong path would show up only when the
        // statement below finds no table.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir + "/test.db").constData(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    const QString png = env.file(QStringLiteral("map.png"));
    // The codes part the causes: 1 no database, 2 arguments missing, contradictory, malformed or
    // out of range, 3 no map, 4 unknown filial, 5 filial without a coordinate, 6 a point off the
    // map, 7 picture not writable, 8 index unreadable. The nan row matters because NaN compares
    // false with both ends of a range.
    const struct {
        QString dir;
        QStringList args;
        int code;
    } cases[] = {
        {none.dataDir(), {"--filial", "1", "--out", png}, 1},
        {env.dataDir(), {"--filial", "1"}, 2},
        {env.dataDir(), {"--filial", "1", "--at", "59.9,30.3", "--out", png}, 2},
        {env.dataDir(), {"--filial", "1", "--zoom", "18", "--out", png}, 2},
        {env.dataDir(), {"--at", "59.9", "--out", png}, 2},
        {env.dataDir(), {"--at", "nan,nan", "--out", png}, 2},
        {env.dataDir(), {"--at", "59.93,inf", "--out", png}, 2},
        {bare.dataDir(), {"--filial", "1", "--out", png}, 3},
        {env.dataDir(), {"--filial", "99", "--out", png}, 4},
        {env.dataDir(), {"--filial", "2", "--out", png}, 5},
        {env.dataDir(), {"--filial", "3", "--out", png}, 6},
        {env.dataDir(), {"--filial", "1", "--out", env.file("no/such/folder/map.png")}, 7},
        {cut.dataDir(), {"--filial", "1", "--out", png}, 8},
        {gone.dataDir(), {"--filial", "1", "--out", png}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Outcome o = run(c.dir, c.args);
        EXPECT_EQ(o.exitCode, c.code) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("zorvik-map: "))) << o.err.toStdString();
        if (c.code == 8) {
            EXPECT_TRUE(o.err.contains(QStringLiteral("the street map is damaged")))
                << o.err.toStdString();
        }
    }
    // Checked once after the loop, since the cases share this path: a picture left by any of them
    // would still be there.
    EXPECT_FALSE(QFile::exists(png));
}

TEST(MapTool, AFullDiskLeavesTheEarlierPictureWhole) {
    CTestEnv env;
    city(env.dataDir(), true);
    const QString out = env.file(QStringLiteral("pictures/map.png"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(out).path()));
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier picture" : "a new file");
        const QByteArray before = "an earlier picture";
        // Each pass starts from a known folder, whatever the pass before left in it.
        QFile::remove(out);
        // The inner scope closes the file, which flushes its 18 bytes to disk before the tool
        // runs.
        if (earlier) {
            QFile f(out);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(before), before.size());
        }
        g_smallDisk = true; // the picture takes several kilobytes
        const Outcome o = run(env.dataDir(), {"--filial", "1", "--zoom", "16", "--out", out});
        // Cleared before the checks, so the last run of the test has room to write.
        g_smallDisk = false;
        EXPECT_EQ(o.exitCode, 7) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("zorvik-map: ") + out)) << o.err.toStdString();
        // The folder holds what it held: no part of a picture, no leftover.
        const QStringList files = QDir(QFileInfo(out).path()).entryList(QDir::Files | QDir::Hidden);
        // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
        EXPECT_EQ(files, earlier ? QStringList{"map.png"} : QStringList{});
        if (earlier) {
            QFile f(out);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before);
        }
    }
    // With room the same command writes the picture.
    EXPECT_EQ(run(env.dataDir(), {"--filial", "1", "--zoom", "16", "--out", out}).exitCode, 0);
    EXPECT_FALSE(QImage(out).isNull());
}

} // namespace
