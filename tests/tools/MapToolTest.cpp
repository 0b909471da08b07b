// zorvik-map on a small directory: the picture it writes, and its exit
// codes for what it cannot draw.

#include "FixtureCity.h"
#include "MapFixture.h"
#include "TestEnv.h"
#include "core/MapStyle.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome run(const QString& dir, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(ZORVIK_MAP_BIN), QStringList{"--data-dir", dir} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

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
        ASSERT_EQ(image.size(), QSize(240, 217) * scale);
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
    const QString png = env.file(QStringLiteral("map.png"));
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
        {bare.dataDir(), {"--filial", "1", "--out", png}, 3},
        {env.dataDir(), {"--filial", "99", "--out", png}, 4},
        {env.dataDir(), {"--filial", "2", "--out", png}, 5},
        {env.dataDir(), {"--filial", "3", "--out", png}, 6},
        {env.dataDir(), {"--filial", "1", "--out", env.file("no/such/folder/map.png")}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Outcome o = run(c.dir, c.args);
        EXPECT_EQ(o.exitCode, c.code) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("zorvik-map: "))) << o.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(png));
}

} // namespace
