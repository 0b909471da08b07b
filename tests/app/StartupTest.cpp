#include "GuiHarness.h"
#include "InstalledCopy.h"
#include "TestEnv.h"
#include "app/VMDlg.h"
#include "config/SizeW.h"
#include "data/ConnectionHardening.h"
#include "data/Database.h"
#include "platform/ProgramFolder.h"
#include "start/StartDlg.h"
#include "text/DbTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

TEST(Startup, FirstRunOpensTheCityAndWritesDefaultsAtExit) {
    CGuiHarness h;
    h.city().metro(1, "Автово");
    CVMDlg* main = h.start();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(h.boxes().asked().isEmpty());
    EXPECT_EQ(h.app().db().readText("select metro_name from metro_sprav;").valueOr(QString()),
              "Автово");
    // The standing transaction is open from the start.
    EXPECT_EQ(sqlite3_get_autocommit(h.app().db().handle()), 0);
    EXPECT_EQ(main->currentPage(), main->startPage());
    h.stop();
    QSettings s(h.env().settingsFile(), QSettings::IniFormat);
    // The default file is kept by its bare name, found in each run's folder.
    EXPECT_EQ(s.value("Global/DBPath").toString(), "test.db");
    EXPECT_EQ(s.value("Global/ShowRateAlways").toInt(), 0);
    EXPECT_EQ(s.value("Global/UseAutoSub").toInt(), 1);
    EXPECT_EQ(s.value("Global/GoogleMapZoom").toInt(), 14);
}

TEST(Startup, UnopenableDatabaseShowsTheMessageOnceAndGoesOn) {
    CGuiHarness h;
    // A file that is there but is no database: an update may still mend it.
    const QString bad = h.env().file("damaged/test.db");
    QDir().mkpath(h.env().file("damaged"));
    {
        QFile junk(bad);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, '\x17'));
    }
    {
        QSettings s(h.env().settingsFile(), QSettings::IniFormat);
        s.setValue("Global/DBPath", bad);
        s.setValue("Global/GoogleMapZoom", 0);
    }
    CVMDlg* main = h.start();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(h.boxes().asked().size(), 1);
    EXPECT_EQ(h.boxes().asked()[0].text,
              QStringLiteral("Файл базы данных поврежден или не найден. Попробуйте обновить базу "
                             "данных в окне 'Настройки'"));
    EXPECT_EQ(h.boxes().asked()[0].icon, IMessageBox::Error);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(h.app().db().readInt("select count(*) from l.mem_sprav;").valueOr(-1), -1);
    EXPECT_EQ(main->settings().m_googleMapZoom, 14);
    h.stop();
    // The path the user set stays as it was.
    QSettings s(h.env().settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Global/DBPath").toString(), bad);
    EXPECT_EQ(s.value("Global/GoogleMapZoom").toInt(), 14);
}

TEST(Startup, AnIntactFileBehindAPathTooLongForSqliteIsNamedAsSuch) {
    CGuiHarness h;
    QString dir = QDir(h.env().dataDir()).canonicalPath();
    while (dir.size() < CDbPathLimit::maxBytes())
        dir += QStringLiteral("/") + QString(100, QLatin1Char('d'));
    QDir().mkpath(dir);
    const QString longPath = dir + QStringLiteral("/test.db");
    ASSERT_TRUE(QFile::copy(h.city().dbPath(), longPath));
    {
        QSettings s(h.env().settingsFile(), QSettings::IniFormat);
        s.setValue("Global/DBPath", longPath);
    }
    CVMDlg* main = h.start();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(h.boxes().asked().size(), 1);
    EXPECT_EQ(h.boxes().asked()[0].text, CDbPathTexts::tooLong(longPath));
    EXPECT_EQ(h.boxes().asked()[0].icon, IMessageBox::Error);
    h.stop();
}

// A directory that opens but lacks what the pages read, or whose user files
// cannot be attached, is named as such at start instead of showing empty
// pages; the program goes on so that an update can still be installed.
TEST(Startup, AnIncompleteDirectoryOrUnusableUserFilesAreNamed) {
    const struct {
        const char* name;
        std::function<void(CGuiHarness&)> damage;
        QString message;
    } cases[] = {
        {"a dropped table", [](CGuiHarness& h) { h.city().main("drop table filial_sprav;"); },
         CDbPathTexts::incomplete({"filial_sprav"})},
        {"a plain name table",
         [](CGuiHarness& h) {
             h.city().main("drop table filial_name_sprav; create table "
                           "filial_name_sprav(filial_name, house, korpus, office);");
         },
         CDbPathTexts::incomplete({"filial_name_sprav"})},
        {"a view in place of a table",
         [](CGuiHarness& h) {
             h.city().main("drop table metro_sprav; create view metro_sprav as select 1 as "
                           "metro_id, 'x' as metro_name;");
         },
         CDbPathTexts::incomplete({"metro_sprav"})},
        {"local.db a folder",
         [](CGuiHarness& h) {
             QFile::remove(h.env().file("local.db"));
             QDir().mkpath(h.env().file("local.db"));
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGuiHarness h;
        c.damage(h);
        CVMDlg* main = h.start();
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(h.boxes().asked().size(), 1);
        if (c.message.isEmpty())
            EXPECT_TRUE(h.boxes().asked()[0].text.startsWith(
                QStringLiteral("Не удалось открыть файлы local.db и st.db в папке ")))
                << h.boxes().asked()[0].text.toStdString();
        else
            EXPECT_EQ(h.boxes().asked()[0].text, c.message);
        EXPECT_EQ(h.boxes().asked()[0].icon, IMessageBox::Error);
        EXPECT_TRUE(main->isVisible());
        h.stop();
    }
}

TEST(Startup, WritesCommittedAtShutdown) {
    CGuiHarness h;
    h.start();
    EXPECT_TRUE(h.app().db().run(QByteArray("insert into l.last_sprav values(7, 0, 1);")).ok());
    h.stop();
    CDatabase db;
    ASSERT_TRUE(db.open(h.env().file("test.db")));
    EXPECT_TRUE(db.attachDefaults(h.env().dataDir()).ok());
    EXPECT_EQ(db.readInt("select filial_id from l.last_sprav;").valueOr(-1), 7);
}

namespace {
// An installed copy with private settings; its own data folder stays unused
// unless a test names it.
class InstalledStartup : public ::testing::Test {
protected:
    QString userFolder() const { return m_copy.userFolder(); }

    CTestEnv m_env;
    CInstalledCopy m_copy;
    CScriptedMessageBox m_boxes;
};
} // namespace

TEST_F(InstalledStartup, EmptyUserFolderSaysHowToGetADirectoryAndDoesNotRun) {
    CVMApp app;
    EXPECT_FALSE(app.startUp(CStartOptions{}));
    EXPECT_EQ(app.mainWindow(), nullptr);
    ASSERT_EQ(m_boxes.asked().size(), 1);
    const QString text = m_boxes.asked()[0].text;
    EXPECT_EQ(text, CVMApp::noDirectoryMessage(userFolder()));
    EXPECT_TRUE(text.contains("zorvik-gen --out " + userFolder())) << text.toStdString();
    EXPECT_TRUE(text.contains("zorvik-import --out " + userFolder())) << text.toStdString();
    EXPECT_EQ(m_boxes.asked()[0].icon, IMessageBox::Exclamation);
    // The folder the commands name is there; no directory file was made, and
    // no setting was pinned.
    EXPECT_TRUE(QFileInfo(userFolder()).isDir());
    EXPECT_FALSE(QFileInfo::exists(QDir(userFolder()).filePath("test.db")));
    EXPECT_FALSE(QFileInfo::exists(m_env.settingsFile()));
}

TEST_F(InstalledStartup, UserFolderWithADirectoryStartsOnIt) {
    {
        CFixtureCity city(userFolder());
        city.metro(1, "Автово");
    }
    CVMApp app;
    ASSERT_TRUE(app.startUp(CStartOptions{}));
    EXPECT_TRUE(m_boxes.asked().isEmpty());
    EXPECT_EQ(app.db().readText("select metro_name from metro_sprav;").valueOr(QString()),
              "Автово");
    app.shutDown();
}

TEST_F(InstalledStartup, DataDirWinsAndNamesItsOwnMissingDirectory) {
    CStartOptions options;
    options.dataDir = m_env.dataDir(); // an empty folder
    CVMApp app;
    EXPECT_FALSE(app.startUp(options));
    ASSERT_EQ(m_boxes.asked().size(), 1);
    EXPECT_TRUE(m_boxes.asked()[0].text.contains("zorvik-gen --out " + m_env.dataDir()))
        << m_boxes.asked()[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(userFolder()));
}

// A data folder or directory file that is not there is named with the
// commands that make a city, since no update can make one; the program
// does not go on to empty pages, and creates nothing.
TEST(Startup, AMissingFolderOrDirectoryFileIsNamedWithTheWayOut) {
    CTestEnv env;
    QDir().mkpath(env.file("empty"));
    QDir().mkpath(env.file("with blanks"));
    const struct {
        const char* name;
        QString dataDir; // --data-dir, or empty
        QString dbPath;  // the DBPath setting, or empty
        QString folder;  // the folder named as missing or without the file
        QString file;    // the file named, or empty when the folder is missing
        QString makeIn;  // the folder the commands make the city in
    } cases[] = {
        {"--data-dir a folder that is not there",
         env.file("nowhere"),
         {},
         env.file("nowhere"),
         {},
         env.file("nowhere")},
        {"--data-dir a folder without test.db",
         env.file("empty"),
         {},
         env.file("empty"),
         "test.db",
         env.file("empty")},
        {"a folder with blanks is quoted",
         env.file("with blanks"),
         {},
         "\"" + env.file("with blanks") + "\"",
         "test.db",
         "\"" + env.file("with blanks") + "\""},
        {"DBPath into a folder that is not there",
         env.file("empty"),
         env.file("gone/city.db"),
         env.file("gone"),
         {},
         env.file("empty")},
        {"DBPath a file that is not there", env.file("empty"), env.file("empty/city.db"),
         env.file("empty"), "city.db", env.file("empty")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedMessageBox boxes;
        {
            QSettings s(env.settingsFile(), QSettings::IniFormat);
            s.setValue("Global/DBPath", c.dbPath);
        }
        CStartOptions options;
        options.dataDir = c.dataDir;
        CVMApp app;
        EXPECT_FALSE(app.startUp(options));
        EXPECT_EQ(app.mainWindow(), nullptr);
        ASSERT_EQ(boxes.asked().size(), 1);
        const QString text = boxes.asked()[0].text;
        EXPECT_EQ(boxes.asked()[0].icon, IMessageBox::Exclamation);
        EXPECT_TRUE(text.startsWith(c.file.isEmpty()
                                        ? "Справочник не найден: папки " + c.folder + " нет."
                                        : "Справочник не найден: в папке " + c.folder +
                                              " нет файла " + c.file + "."))
            << text.toStdString();
        EXPECT_TRUE(text.contains("Обновление базы данных его не создаст")) << text.toStdString();
        EXPECT_TRUE(text.contains("    zorvik-gen --out " + c.makeIn + "\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("    zorvik-import --out " + c.makeIn + " ФАЙЛ.osm.pbf\n"))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8(CVMApp::kOpenFailedMessage)));
    }
    // Nothing was made on the way: no folder, no directory file, no
    // local.db or st.db beside a missing one.
    EXPECT_FALSE(QFileInfo::exists(env.file("nowhere")));
    EXPECT_FALSE(QFileInfo::exists(env.file("gone")));
    EXPECT_TRUE(
        QDir(env.file("empty")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(Startup, NoDirectoryMessageQuotesAFolderWithSpaces) {
    EXPECT_TRUE(CVMApp::noDirectoryMessage("/home/a b/Zorvik")
                    .contains("zorvik-gen --out \"/home/a b/Zorvik\"\n"));
}

// One run on folder A, then a run on folder B: B's own directory, not A's,
// goes with B's local.db and st.db.
TEST(Startup, AnotherDataFolderBringsItsOwnDirectory) {
    CGuiHarness h;
    h.city().version(5);
    h.start();
    h.stop();
    QTemporaryDir b;
    {
        CFixtureCity city(b.path());
        city.version(9);
    }
    {
        CVMApp app;
        CStartOptions options;
        options.dataDir = b.path();
        app.startUp(options);
        EXPECT_TRUE(h.boxes().asked().isEmpty());
        EXPECT_EQ(app.db().readInt("select ver from preferences;").valueOr(-1), 9);
        QString mainFile;
        EXPECT_TRUE(app.db()
                        .read(QByteArray("pragma database_list;"),
                              [&](const CDbRow& row) {
                                  if (row.text(1) == "main")
                                      mainFile = row.text(2);
                              })
                        .ok());
        EXPECT_EQ(mainFile, QDir(b.path()).filePath("test.db"));
        app.mainWindow()->endDialog();
        app.shutDown();
    }
    CProgramFolder::setOverride(h.env().dataDir());
    QSettings s(h.env().settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Global/DBPath").toString(), "test.db");
}
