/*
 * Checks how stored settings become a CSizeW table and go back again, using the settings file
 * named by a CTestEnv. Values are planted through plain QSettings, read over the defaults by load,
 * and written back with CGlobalSettings::write, so both sides of the file are seen. Database paths
 * are then resolved through CProgramFolder, whose folder override is shared state that a test must
 * put back. The remaining tests check display geometry by scale and orientation, and the relation
 * between font pixel sizes and cell heights.
 */
#include "TestEnv.h"
#include "config/GlobalSettings.h"
#include "config/SizeW.h"
#include "platform/AppFonts.h"
#include "platform/Display.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {
struct Loaded {
    CSizeW table;
};

// The defaults have to go in before read; in the other order they would overwrite what the file
// supplied.
Loaded load(const CTestEnv& env) {
    Loaded l;
    CSettingsStore store(env.settingsFile());
    CGlobalSettings::setDefaults(l.table);
    CGlobalSettings::read(store, l.table);
    return l;
}

// Goes round CSettingsStore so that a test can plant a value of the wrong type, such as "abc" for
// the zoom. The QSettings object is local, and its destructor writes pending changes to the file
// before the next load.
void put(const CTestEnv& env, const QString& name, const QVariant& value) {
    QSettings s(env.settingsFile(), QSettings::IniFormat);
    s.setValue(QStringLiteral("Global/") + name, value);
}
} // namespace

TEST(GlobalSettings, FirstRunKeepsDefaultsAndWritesAllFour) {
    CTestEnv env;
    Loaded l = load(env);
    EXPECT_EQ(l.table.m_dbPath, "test.db");
    EXPECT_EQ(l.table.m_showRateAlways, 0);
    EXPECT_EQ(l.table.m_useAutoSub, 1);
    EXPECT_EQ(l.table.m_googleMapZoom, 14);
    {
        // The inner scope ends the store before QSettings opens the same file to read it back.
        CSettingsStore store(env.settingsFile());
        ASSERT_TRUE(CGlobalSettings::write(store, l.table));
    }
    QSettings s(env.settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Global/DBPath").toString(), l.table.m_dbPath);
    EXPECT_EQ(s.value("Global/ShowRateAlways").toInt(), 0);
    EXPECT_EQ(s.value("Global/UseAutoSub").toInt(), 1);
    EXPECT_EQ(s.value("Global/GoogleMapZoom").toInt(), 14);
}

TEST(GlobalSettings, StoredValuesAndTheirExceptions) {
    struct Case {
        const char* name;
        QVariant stored;
        const char* expectPath; // nullptr: the default, kept as the bare name
        int expectZoom;
    };
    // 6 + 200 + 8 = 214 characters.
    const QString longPath = QStringLiteral("/data/") + QString(200, QChar('x')) + "/city.db";
    // A zoom of 0 or one that is not a number falls back to 14, and an empty path to test.db. The
    // usable values 9 and /elsewhere/my.db come back unchanged.
    const Case cases[] = {
        {"GoogleMapZoom", 0, nullptr, 14},
        {"GoogleMapZoom", 9, nullptr, 9},
        {"GoogleMapZoom", "abc", nullptr, 14},
        {"DBPath", "", nullptr, 14},
        {"DBPath", "/elsewhere/my.db", "/elsewhere/my.db", 14},
    };
    for (const Case& c : cases) {
        CTestEnv env;
        put(env, c.name, c.stored);
        const Loaded l = load(env);
        EXPECT_EQ(l.table.m_dbPath, c.expectPath ? QString(c.expectPath) : QString("test.db"))
            << c.name << " " << c.stored.toString().toStdString();
        EXPECT_EQ(l.table.m_googleMapZoom, c.expectZoom) << c.name;
    }
    // Long paths are ordinary on this platform: used as stored.
    CTestEnv env;
    put(env, "DBPath", longPath);
    EXPECT_EQ(load(env).table.m_dbPath, longPath);
}

// The default file is never pinned: whatever folder a run used, the next
// run's --data-dir brings its own test.db. A file the user chose stays.
TEST(GlobalSettings, DbPathNamesTheDataFoldersOwnFileUnlessSetToAnother) {
    struct Case {
        const char* name;
        std::optional<QString> stored; // nullopt: no value
        QString kept;
        QString file; // "DIR/" stands for the data folder
    };
    CTestEnv env;
    const QString dir = env.dataDir();
    // DIR/test.db and DIR/./test.db both reduce to the bare test.db, so recognising the default
    // takes more than comparing the text. city.db is kept bare too, but as a name of its own.
    const Case cases[] = {
        {"absent", std::nullopt, "test.db", "DIR/test.db"},
        {"empty", QString(), "test.db", "DIR/test.db"},
        {"bare default", "test.db", "test.db", "DIR/test.db"},
        {"pinned by an older run", dir + "/test.db", "test.db", "DIR/test.db"},
        {"pinned with a trailing dot", dir + "/./test.db", "test.db", "DIR/test.db"},
        {"another file", "/elsewhere/my.db", "/elsewhere/my.db", "/elsewhere/my.db"},
        {"another name in the folder", "city.db", "city.db", "DIR/city.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One environment serves the whole table and each round ends by writing the settings, so
        // the file is removed to let the next round start with nothing stored.
        QFile::remove(env.settingsFile());
        if (c.stored)
            put(env, "DBPath", *c.stored);
        Loaded l = load(env);
        EXPECT_EQ(l.table.m_dbPath, c.kept);
        QString file = c.file;
        // Paths under /elsewhere contain no DIR and pass through unchanged.
        file.replace("DIR", dir);
        EXPECT_EQ(CProgramFolder::dbPath(l.table.m_dbPath), file);
        // The tools find the same file from the stored settings.
        EXPECT_EQ(CGlobalSettings::mainDbFile(CSettingsStore(env.settingsFile())),
                  c.stored ? file : dir + "/test.db");
        {
            CSettingsStore store(env.settingsFile());
            ASSERT_TRUE(CGlobalSettings::write(store, l.table));
        }
        // Written back as kept: a run on another folder finds its own file.
        QTemporaryDir other;
        // The reload happens under a second folder. The override is set back to dir at the end of
        // the round, because the following cases expect their paths there.
        CProgramFolder::setOverride(other.path());
        const Loaded next = load(env);
        // Bare names follow the folder in use, so city.db moves along with test.db, while the full
        // path /elsewhere/my.db stays where it is.
        const QString expect = c.kept == "test.db" || c.kept == "city.db"
                                   ? QDir(other.path()).filePath(c.kept)
                                   : c.kept;
        EXPECT_EQ(CProgramFolder::dbPath(next.table.m_dbPath), expect);
        CProgramFolder::setOverride(dir);
    }
}

// Both stored values are the opposite of their defaults, 0 against 1 and 1 against 0, so the
// defaults alone cannot satisfy the checks.
TEST(GlobalSettings, MissingValueKeepsItsDefaultOthersStillRead) {
    CTestEnv env;
    put(env, "UseAutoSub", 0);
    put(env, "ShowRateAlways", 1);
    const Loaded l = load(env);
    EXPECT_EQ(l.table.m_useAutoSub, 0);
    EXPECT_EQ(l.table.m_showRateAlways, 1);
    EXPECT_EQ(l.table.m_googleMapZoom, 14);
}

TEST(Display, ScaleAndOrientation) {
    EXPECT_EQ(CDisplay::scaleForDpi(96), 1);
    // 129 and 130 are the two sides of the step from scale 1 to scale 2.
    EXPECT_EQ(CDisplay::scaleForDpi(129), 1);
    EXPECT_EQ(CDisplay::scaleForDpi(130), 2);
    EXPECT_FALSE(CDisplay::isLandscape(QSize(240, 320)));
    EXPECT_TRUE(CDisplay::isLandscape(QSize(320, 240)));
    // The page is the screen less twice the strip height. At scale 2 a strip is 52, so upright
    // gives 640 - 104 = 536 and turned gives 480 - 104 = 376. At scale 1 the 52 taken off leaves
    // 268 and 188.
    EXPECT_EQ(CDisplay::pageAreaSize(2, false), QSize(480, 536));
    EXPECT_EQ(CDisplay::pageAreaSize(2, true), QSize(640, 376));
    EXPECT_EQ(CDisplay::pageAreaSize(1, false), QSize(240, 268));
    EXPECT_EQ(CDisplay::pageAreaSize(1, true), QSize(320, 188));
    const CDeviceMetrics turned{2, true, {}};
    EXPECT_EQ(turned.screenSize(), QSize(640, 480));
    EXPECT_EQ(turned.stripHeight(), 52);
}

TEST(AppFonts, TahomaAndTheRatingFaceResolve) {
    // Qt silently substitutes another family for a missing one, so there is no point in going on
    // without Tahoma. QFontInfo below reports the font really used, not the one requested.
    ASSERT_TRUE(CAppFonts::tahomaAvailable());
    EXPECT_EQ(QFontInfo(CAppFonts::tahoma(12)).family(), "Tahoma");
    const QFontInfo rating(CAppFonts::ratingFont(1));
    EXPECT_TRUE(rating.bold());
    EXPECT_TRUE(rating.italic());
    // Heights are cells: ascent plus descent, within the rounding of the em.
    EXPECT_NEAR(CAppFonts::cellHeight(CAppFonts::ratingFont(1)), 17, 0.6);
    EXPECT_NEAR(CAppFonts::cellHeight(CAppFonts::ratingFont(2)), 34, 0.6);
}

TEST(AppFonts, PixelHeightsAreCellHeights) {
    // "Название организации" bold was made for a 165-pixel label at cell 15.
    const QFont label = CAppFonts::tahoma(15, true);
    // pixelSize is the em, which is smaller than the cell: a cell of 15 takes an em of 12.
    EXPECT_EQ(label.pixelSize(), 12);
    EXPECT_LE(QFontMetrics(label).horizontalAdvance(QStringLiteral("Название организации")), 165);
    // The em is a whole number of pixels, so it can be off by half a pixel. At about 1.2 cell
    // pixels to one em pixel that makes roughly 0.6, hence the tolerance.
    for (int cell : {9, 11, 12, 13, 15, 18, 22, 24, 26, 30, 36}) {
        EXPECT_NEAR(CAppFonts::cellHeight(CAppFonts::tahoma(cell)), cell, 0.61) << cell;
        EXPECT_NEAR(CAppFonts::cellHeight(CAppFonts::tahoma(cell, true)), cell, 0.61) << cell;
    }
    // An em height stays what it says: the tree's 8 points at 96 DPI.
    EXPECT_EQ(CAppFonts::tahomaEm(11).pixelSize(), 11);
}

TEST(AppFonts, BoldIsTheBoldFace) {
    const QFont bold = CAppFonts::tahoma(15, true);
    EXPECT_EQ(QFontInfo(bold).styleName(), "Bold");
    const QString text = QStringLiteral("Подрубрики");
    EXPECT_GT(QFontMetrics(bold).horizontalAdvance(text),
              QFontMetrics(CAppFonts::tahoma(15)).horizontalAdvance(text));
    // Heavier strokes, not only wider spacing: clearly more ink.
    const auto ink = [&text](const QFont& font) {
        QImage image(200, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(font);
        p.drawText(2, 30, text);
        // Painting has to end before the image is read.
        p.end();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += 255 - qGray(image.pixel(x, y));
        return dark;
    };
    // Bold must have over 1.3 times the ink. Multiplying first matters, since 13 / 10 on its own
    // is 1 in integers.
    EXPECT_GT(ink(bold), ink(CAppFonts::tahoma(15)) * 13 / 10);
}
