#include "GuiHarness.h"
#include "app/VMDlg.h"
#include "data/DirectorySchema.h"
#include "platform/AppFonts.h"
#include "platform/Display.h"
#include "shell/CommandIds.h"
#include "shell/TitleStrip.h"
#include "start/AboutDlg.h"
#include "start/StartDlg.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// True when some pixel of the rows [top, top + height) of the image is dark.
bool hasInk(const QImage& img, int top, int height) {
    for (int y = top; y < top + height && y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

TEST(About, ShowsTheDatabaseVersion) {
    struct Case {
        const char* name;
        int version; // 0: no preferences table
        const char* line;
    };
    for (const Case& c : {Case{"ver 7", 7, "Версия базы данных - 7.0"},
                          Case{"no table", 0, "Версия базы данных - 1.0"}}) {
        SCOPED_TRACE(c.name);
        CGuiHarness h;
        if (c.version)
            h.city().version(c.version);
        else
            h.city().main(QStringLiteral("drop table preferences;"));
        CVMDlg* main = h.start();
        CAboutDlg about(main->db(), main->deviceScreen());
        EXPECT_EQ(CAboutDlg::programLine(), "Zorvik v. 1.0");
        EXPECT_EQ(about.versionLine(), QString::fromUtf8(c.line));
    }
}

// "О программе" runs the box modally over the device screen; its OK closes it.
TEST(About, MenuCommandRunsTheBoxOverTheScreen) {
    for (const int s : {1, 2}) {
        SCOPED_TRACE(s);
        CGuiHarness h;
        h.city().version(7);
        CVMDlg* main = h.start(s, false);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            seen = true;
            EXPECT_EQ(box->databaseVersion(), 7);
            EXPECT_EQ(box->size(), main->deviceScreen()->size());
            EXPECT_FALSE(box->isLandscapeLayout());
            // The two lines sit in their bands of the drawing area.
            const QImage shot = box->grab().toImage();
            const int client = CDisplay::kStripHeight * s;
            EXPECT_TRUE(hasInk(shot, client + 90 * s, 15 * s));
            EXPECT_TRUE(hasInk(shot, client + 125 * s, 15 * s));
            EXPECT_FALSE(hasInk(shot, client + 108 * s, 14 * s));
            auto* strip = box->findChild<CTitleStrip*>(QStringLiteral("aboutTitleStrip"));
            ASSERT_TRUE(strip);
            QTest::mouseClick(strip, Qt::LeftButton, {}, strip->okRect().center());
        });
        main->onCommand(CommandIds::ID_ABOUT);
        EXPECT_TRUE(seen);
        EXPECT_FALSE(QApplication::activeModalWidget());
        EXPECT_EQ(main->currentPage(), static_cast<CPage*>(main->startPage()));
    }
}

TEST(About, TurnsWithTheDevice) {
    CGuiHarness h;
    CVMDlg* main = h.start(1, false);
    CAboutDlg about(main->db(), main->deviceScreen());
    about.show();
    EXPECT_FALSE(about.isLandscapeLayout());
    main->setLandscape(true);
    QApplication::processEvents();
    EXPECT_EQ(about.size(), main->deviceScreen()->size());
    EXPECT_TRUE(about.isLandscapeLayout());
    const QImage shot = about.grab().toImage();
    EXPECT_TRUE(hasInk(shot, CDisplay::kStripHeight + 60, 15));
    EXPECT_TRUE(hasInk(shot, CDisplay::kStripHeight + 85, 15));
    // Escape closes the box as its OK does.
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

// A directory built from OpenStreetMap (zorvik-import keeps filial_source)
// credits it under the version; a generated one shows no third line. The
// credit is whole at both scales and orientations.
TEST(About, CreditsOpenStreetMapForAnImportedCity) {
    struct Case {
        const char* name;
        bool imported;
    };
    for (const Case& c : {Case{"generated", false}, Case{"imported", true}}) {
        for (const auto& [s, landscape] : {std::pair{1, false}, {1, true}, {2, false}, {2, true}}) {
            SCOPED_TRACE(testing::Message() << c.name << " s" << s << (landscape ? "l" : "p"));
            CGuiHarness h;
            if (c.imported)
                h.city().main(CDirectorySchema::sourceTableSql());
            CVMDlg* main = h.start(s, landscape);
            CAboutDlg about(main->db(), main->deviceScreen());
            about.show();
            QApplication::processEvents();
            EXPECT_EQ(about.sourceLine(),
                      c.imported ? QStringLiteral("© OpenStreetMap contributors") : QString());
            const CAboutDlg::Layout l = CAboutDlg::Layout::make(s, landscape);
            const QImage shot = about.grab().toImage();
            const int client = CDisplay::kStripHeight * s;
            EXPECT_EQ(hasInk(shot, client + l.sourceTop, l.lineHeight), c.imported);
            // Clear of the version line above it.
            EXPECT_GE(l.sourceTop, l.versionTop + l.lineHeight);
            const QFontMetrics fm(CAppFonts::tahoma(11 * s));
            EXPECT_LE(fm.horizontalAdvance(CAboutDlg::osmCredit()), l.right - l.left);
        }
    }
}

// A directory that cannot say where its data came from says so, rather than
// look like a generated one.
TEST(About, AnUnreadableSourceIsSaid) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    // The read of the schema fails on a closed session.
    main->db().close();
    CAboutDlg about(main->db(), main->deviceScreen());
    EXPECT_TRUE(about.sourceLine().startsWith(QStringLiteral("Источник данных не прочитан")))
        << about.sourceLine().toStdString();
}

// The city and the date of its data come from the directory; an older
// directory without them shows neither line, and a date that is no date is
// left out rather than shown as it stands.
TEST(About, NamesTheCityAndTheDateOfItsData) {
    struct Case {
        const char* name;
        const char* sql; // nullptr: no directory_about table
        QString city;
        QString date;
    };
    const Case cases[] = {
        {"none", nullptr, QString(), QString()},
        {"both", "insert into directory_about values('Oakland', '2026-11-30');",
         QStringLiteral("Oakland"), QStringLiteral("Данные на 30.11.2026")},
        {"bad date", "insert into directory_about values('Тюбинген', '30/11/2026');",
         QStringLiteral("Тюбинген"), QString()},
        {"no row", "select 1;", QString(), QString()},
    };
    for (const Case& c : cases) {
        for (const auto& [s, landscape] : {std::pair{1, false}, {1, true}, {2, false}, {2, true}}) {
            SCOPED_TRACE(testing::Message() << c.name << " s" << s << (landscape ? "l" : "p"));
            CGuiHarness h;
            if (c.sql) {
                h.city().main(CDirectorySchema::aboutTableSql());
                h.city().main(QString::fromUtf8(c.sql));
            }
            CVMDlg* main = h.start(s, landscape);
            CAboutDlg about(main->db(), main->deviceScreen());
            about.show();
            QApplication::processEvents();
            EXPECT_EQ(about.cityLine(), c.city);
            EXPECT_EQ(about.dateLine(), c.date);
            const CAboutDlg::Layout l = CAboutDlg::Layout::make(s, landscape);
            const QImage shot = about.grab().toImage();
            const int client = CDisplay::kStripHeight * s;
            EXPECT_EQ(hasInk(shot, client + l.cityTop, l.lineHeight), !c.city.isEmpty());
            EXPECT_EQ(hasInk(shot, client + l.dateTop, l.lineHeight), !c.date.isEmpty());
            EXPECT_GE(l.cityTop, l.versionTop + l.lineHeight);
            EXPECT_GE(l.sourceTop, l.dateTop + l.lineHeight);
            EXPECT_LE(l.sourceTop + l.lineHeight, about.clientRect().height());
            // The demo city's name is whole on the narrowest screen.
            const QFontMetrics fm(CAppFonts::tahoma(11 * s));
            EXPECT_LE(fm.horizontalAdvance(QStringLiteral("Санкт-Петербург (пример)")),
                      l.right - l.left);
        }
    }
}
