/*
 * Runs the built program as a separate process and judges it from outside, by its exit code,
 * output, saved settings and screenshot file. Only the instance key is tested by a direct call.
 * Runs that open the main window get the offscreen platform and a private configuration folder
 * from envFor(), so they need no display. Two runs with the same environment and data folder must
 * recognise each other as one instance.
 */
#include "FixtureCity.h"
#include "TestEnv.h"
#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSettings>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {
// Starts from the test's own environment, so library paths and the like still reach the program;
// the two inserted values replace any inherited ones.
QProcessEnvironment envFor(const CTestEnv& env) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("XDG_CONFIG_HOME", env.configDir());
    return e;
}

// True when the process has started within 10 seconds and is still running 1.5 seconds later. A
// program that quits early makes waitForFinished() true and so this false. Only time is waited
// for; no socket is looked at.
bool waitForSettingsSocket(QProcess& p) {
    // The program is up once it has shown its window; give it a moment.
    return p.waitForStarted(10000) && !p.waitForFinished(1500);
}
} // namespace

TEST(Process, CommandLineConventions) {
    struct Case {
        QStringList args;
        int exitCode;
        const char* inOutput;
    };
    // Asking for help or the version is a success, code 0; an unknown option or a scale of 3 is a
    // usage error, code 2.
    const Case cases[] = {
        {{"--help"}, 0, "--data-dir"},
        {{"--version"}, 0, "Zorvik 1.0"},
        {{"--frobnicate"}, 2, "unknown option"},
        {{"--scale", "3"}, 2, "--scale"},
    };
    for (const Case& c : cases) {
        QProcess p;
        p.start(ZORVIK_BINARY, c.args);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.args.join(' ').toStdString();
        // Both streams are joined, so a case does not say which of them its text comes on.
        const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_TRUE(out.contains(c.inOutput)) << out.toStdString();
    }
}

TEST(Process, NoDisplaySaysHowToGetOne) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove("DISPLAY");
    e.remove("WAYLAND_DISPLAY");
    // A test run is often given this variable itself. Left in place, it would let the program
    // start without a display and the failure would not occur.
    e.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(e);
    p.start(ZORVIK_BINARY, {});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("QT_QPA_PLATFORM=offscreen"));
}

TEST(Process, TerminationSignalShutsDownCleanlyAndSecondStartDefers) {
    // The second start names the folder as the first did, or through a
    // symlink: either way it is the same folder and the same instance.
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink);
        CTestEnv env;
        { CFixtureCity city(env.dataDir()); }
        // The link lies outside the data folder, so the two paths share no spelling, only the
        // folder they lead to.
        const QString link = env.configDir() + QStringLiteral("/city-link");
        ASSERT_TRUE(QFile::link(env.dataDir(), link));
        QProcess p;
        p.setProcessEnvironment(envFor(env));
        p.start(ZORVIK_BINARY, {"--data-dir", env.dataDir()});
        ASSERT_TRUE(waitForSettingsSocket(p)) << p.readAllStandardError().toStdString();

        // A second start finds the first and ends at once.
        QProcess second;
        second.setProcessEnvironment(envFor(env));
        second.start(ZORVIK_BINARY, {"--data-dir", throughLink ? link : env.dataDir()});
        ASSERT_TRUE(second.waitForFinished(10000));
        // Giving way to the running instance counts as success, and the first process must not be
        // disturbed by it.
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(p.state(), QProcess::Running);

        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        ASSERT_TRUE(p.waitForFinished(10000));
        // A process killed by an unhandled SIGTERM would be reported as CrashExit, so this shows
        // that the signal was caught and led to an ordinary exit.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        // Read only after the process has ended. The test set no values itself, so 14 is the
        // default the run wrote.
        QSettings s(env.settingsFile(), QSettings::IniFormat);
        EXPECT_EQ(s.value("Global/GoogleMapZoom").toInt(), 14);
        // The default directory is kept by its bare name, not pinned to this folder.
        EXPECT_EQ(s.value("Global/DBPath").toString(), "test.db");
    }
}

TEST(Process, TheInstanceKeyIsTheRealFolder) {
    CTestEnv env;
    const QString link = env.configDir() + QStringLiteral("/city-link");
    ASSERT_TRUE(QFile::link(env.dataDir(), link));
    EXPECT_EQ(CSingleInstance::key("s.ini", link), CSingleInstance::key("s.ini", env.dataDir()));
    // Another spelling of the same path, with a "." step and a trailing slash, must not make
    // another key.
    EXPECT_EQ(CSingleInstance::key("s.ini", env.dataDir() + "/./"),
              CSingleInstance::key("s.ini", env.dataDir()));
    EXPECT_NE(CSingleInstance::key("s.ini", env.configDir()),
              CSingleInstance::key("s.ini", env.dataDir()));
    // The settings name is part of the key as well: one folder with two settings files is two
    // instances.
    EXPECT_NE(CSingleInstance::key("t.ini", env.dataDir()),
              CSingleInstance::key("s.ini", env.dataDir()));
}

TEST(Process, ScreenshotSavesTheFirstPageAndEnds) {
    CTestEnv env;
    { CFixtureCity city(env.dataDir()); }
    struct Case {
        QStringList args;
        QSize size; // empty: nothing may be left at the path
        int exitCode;
    };
    const QString shot = env.configDir() + QStringLiteral("/first.png");
    const Case cases[] = {
        {{"--screenshot", shot, "--scale", "1"}, {240, 320}, 0},
        {{"--screenshot", shot, "--scale", "2", "--landscape"}, {640, 480}, 0},
        // A folder that is not there: said, and no success.
        {{"--screenshot", env.configDir() + "/no/such/folder/first.png", "--scale", "1"}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The cases share this path. Without the removal, a run that saved nothing could pass with
        // the picture of the case before.
        QFile::remove(shot);
        QProcess p;
        p.setProcessEnvironment(envFor(env));
        p.start(ZORVIK_BINARY, QStringList{"--data-dir", env.dataDir()} + c.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), c.exitCode) << p.readAllStandardError().toStdString();
        const QImage picture(shot);
        // A QSize made from {} is -1 by -1, which counts as empty and marks the case that must
        // fail.
        if (c.size.isEmpty()) {
            EXPECT_TRUE(picture.isNull());
            EXPECT_TRUE(p.readAllStandardError().contains("could not save the screenshot"));
            continue;
        }
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), c.size);
        // The start page's entries are drawn, not just the white page.
        QSet<QRgb> colours;
        // Every second pixel each way is enough: 120 by 160 samples at scale 1. A page of a few
        // flat colours stays at 8 or fewer and fails.
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2)
                colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 8);
    }
}
