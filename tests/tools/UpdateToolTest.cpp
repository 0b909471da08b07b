/*
 * Runs the update program as a child process on a small city directory and judges it from outside:
 * by its exit code, its standard error and what the SQLite files hold afterwards. A test builds
 * the directory, writes an update file, runs the tool and reads the result through a fresh
 * connection. The directory is what the two processes share, so settings and databases must be on
 * disk before the tool starts. Table t starts empty and the note starts as 'old', which lets a
 * later read tell an installed update from one rolled back.
 */
#include "FixtureCity.h"
#include "TestEnv.h"
#include "UpdateFiles.h"
#include "data/ConnectionHardening.h"
#include "data/Database.h"
#include "text/DbTexts.h"
#include "update/UpdateTexts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

struct ToolRun {
    // -1 stands for a tool that did not exit by itself; no test expects it, so such a run fails
    // the comparison of codes.
    int exitCode = -1;
    QString err;
};

ToolRun runTool(const CTestEnv& env, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(ZORVIK_UPDATE_BINARY), QStringList{"--data-dir", env.dataDir()} + args);
    // -1 means no time limit, so a tool that blocks would hang the test here instead of failing
    // it.
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

void buildCity(const QString& dir) {
    CFixtureCity city(dir);
    city.filial({.id = 10, .name = "Аптека", .notes = "old"});
    city.rubric(5, "Аптеки").inRubric(5, 10, 3);
    city.local("insert into notes_change_sprav values(10, 'It''s mine');");
    city.local("insert into rate_change_sprav values(10, 9, 5);");
    city.main("create table t(x integer);");
}

// Opens test.db anew for each call, so it sees only what the tool has committed. A query that
// fails gives -1, which no check expects and which cannot pass for an empty table.
int count(const CTestEnv& env, const char* sql) {
    CDatabase db;
    EXPECT_TRUE(db.open(env.file("test.db")));
    // An unusable st.db does not attach; a count of another file's table
    // then fails, and says so as -1.
    (void)db.attachDefaults(env.dataDir());
    return db.readInt(QByteArray(sql)).valueOr(-1);
}

// One row of t from the update, and the user's rating and note applied again.
void expectInstalledWithJournal(const CTestEnv& env) {
    EXPECT_EQ(count(env, "select count(*) from t;"), 1);
    EXPECT_EQ(count(env, "select rate from st.rubrika5 where filial_id = 10;"), 9);
    // The first test's update sets this same note to 'from update', so finding the journal's text
    // shows that the journal was applied after the update's statements and not before.
    EXPECT_EQ(count(env, "select count(*) from filial_sprav where filial_notes = 'It''s mine';"),
              1);
}

} // namespace

TEST(UpdateTool, InstallsTheFileAndAppliesTheJournalAgain) {
    CTestEnv env;
    buildCity(env.dataDir());
    const QString path =
        writeUpdate(env.file("u.udb"), {"3", "insert into t values(1);", "no sql here;",
                                        "update filial_sprav set filial_notes = 'from update';"});
    const ToolRun r = runTool(env, {path});
    // Installed, with the line that failed named by its number in the file.
    EXPECT_EQ(r.exitCode, 7) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Строка 3: near \"no\": syntax error")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(CUpdateTexts::kPhaseStructure + " 3/3")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(CUpdateTexts::kPhaseRatings));
    EXPECT_TRUE(r.err.contains(CUpdateTexts::kPhaseNotes));
    expectInstalledWithJournal(env);
}

TEST(UpdateTool, RejectsDamagedAndUnreadableFilesWithoutRunningAnything) {
    CTestEnv env;
    buildCity(env.dataDir());
    const QString damaged = writeUpdate(env.file("d.udb"), {"0", "insert into t values(1);"});
    const ToolRun d = runTool(env, {damaged});
    EXPECT_EQ(d.exitCode, 1);
    EXPECT_TRUE(d.err.contains(CUpdateTexts::damaged(damaged))) << d.err.toStdString();

    const QString missing = env.file("missing.udb");
    const ToolRun m = runTool(env, {missing});
    EXPECT_EQ(m.exitCode, 2);
    EXPECT_TRUE(m.err.contains(CUpdateTexts::notFound(missing))) << m.err.toStdString();

    EXPECT_EQ(runTool(env, {}).exitCode, 4);
    EXPECT_EQ(count(env, "select count(*) from t;"), 0);
    EXPECT_EQ(count(env, "select count(*) from filial_sprav where filial_notes = 'old';"), 1);
}

TEST(UpdateTool, AStopSignalEndsTheRunningStatementAndRollsThePhaseBack) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        CTestEnv env;
        buildCity(env.dataDir());
        QFile local(env.file("local.db"));
        ASSERT_TRUE(local.open(QIODevice::ReadOnly));
        const QByteArray localBefore = local.readAll();
        local.close();
        // The recursive query has no limit and never ends by itself, so the tool can finish only
        // if the signal breaks into the running statement. The insert ahead of it gives the phase
        // something to roll back.
        const QString path = writeUpdate(
            env.file("u.udb"),
            {"2", "insert into t values(1);",
             "with recursive c(n) as (select 1 union all select n + 1 from c) select count(*) "
             "from c;"});
        QProcess p;
        // waitForReadyRead reports only the current read channel, which is standard output unless
        // changed; progress goes to standard error.
        p.setReadChannel(QProcess::StandardError);
        p.start(QStringLiteral(ZORVIK_UPDATE_BINARY), {"--data-dir", env.dataDir(), path});
        // The phase has begun once its first progress line is out.
        QByteArray err;
        while (!err.contains(CUpdateTexts::kPhaseStructure.toUtf8()) && p.waitForReadyRead(10000))
            err += p.readAllStandardError();
        ASSERT_TRUE(err.contains(CUpdateTexts::kPhaseStructure.toUtf8()));
        ::kill(static_cast<pid_t>(p.processId()), sig);
        ASSERT_TRUE(p.waitForFinished(60000));
        err += p.readAllStandardError();
        // A signal left to its default action would show as CrashExit, so NormalExit shows that
        // the tool caught it and ended on its own terms.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 6);
        EXPECT_TRUE(QString::fromUtf8(err).contains(
            CUpdateTexts::stopped(CUpdateTexts::kPhaseStructure, 0)))
            << err.toStdString();
        EXPECT_EQ(count(env, "select count(*) from t;"), 0);
        EXPECT_EQ(count(env, "select count(*) from filial_sprav where filial_notes = 'old';"), 1);
        ASSERT_TRUE(local.open(QIODevice::ReadOnly));
        EXPECT_EQ(local.readAll(), localBefore);
    }
}

TEST(UpdateTool, StatementsBeyondTheDirectoryFailAndTheJournalStillComesBack) {
    CTestEnv env;
    buildCity(env.dataDir());
    QTemporaryDir outsideDir;
    const QString outside = QDir(outsideDir.path()).filePath("evil.db");
    // The count is per line, not per SQL statement: the second and third lines hold several
    // statements each but fail as one. With the first that makes the 3 failures expected below,
    // and only the insert on the last line takes effect.
    const QString path = writeUpdate(
        env.file("u.udb"),
        {"4", "delete from l.notes_change_sprav;",
         QStringLiteral("attach database '%1' as e; create table e.t(x);").arg(outside),
         "rollback; drop table l.rate_change_sprav; commit;", "insert into t values(1);"});
    const ToolRun r = runTool(env, {path});
    EXPECT_EQ(r.exitCode, 7) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("с ошибкой: 3"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(outside));
    expectInstalledWithJournal(env);
}

TEST(UpdateTool, RefusesWhatIsNoRegularFileAndNamesAPathTooLongForSqlite) {
    CTestEnv env;
    buildCity(env.dataDir());
    // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never reaches
    // an end. As runTool waits without limit, the tool has to refuse both by their file type.
    const QString fifo = env.file("pipe.udb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        const ToolRun r = runTool(env, {path});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(CUpdateTexts::notRegular(path))) << r.err.toStdString();
    }

    QString dir = QDir(env.dataDir()).canonicalPath();
    // Adds 101 characters a pass, in names of 100 because file systems limit a single name,
    // commonly to 255 bytes. size() counts UTF-16 units and UTF-8 needs at least one byte for
    // each, so the path in bytes reaches the limit as well.
    while (dir.size() < CDbPathLimit::maxBytes())
        dir += QStringLiteral("/") + QString(100, QLatin1Char('d'));
    QDir().mkpath(dir);
    const QString longDb = dir + QStringLiteral("/test.db");
    ASSERT_TRUE(QFile::copy(env.file("test.db"), longDb));
    const QString update = writeUpdate(env.file("u.udb"), {"1", "insert into t values(1);"});
    const ToolRun r = runTool(env, {"--db", longDb, update});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains(CDbPathTexts::tooLong(longDb))) << r.err.toStdString();
}

// A second program keeps the directory open for reading during the whole
// update: nothing is reported done, the directory is as it was, exit code 5.
TEST(UpdateTool, ABusyDirectoryIsReportedAndLeftAsItWas) {
    CTestEnv env;
    buildCity(env.dataDir());
    const QString path = writeUpdate(env.file("u.udb"), {"2", "insert into t values(1);",
                                                         "update filial_sprav set filial_notes = "
                                                         "'from update';"});
    {
        CDatabase reader;
        ASSERT_TRUE(reader.open(env.file("test.db")));
        // In SQLite a plain begin takes no lock; it is the select that takes the shared lock, and
        // the open transaction that keeps it while the tool runs.
        EXPECT_TRUE(reader.run(QByteArray("begin; select count(*) from filial_sprav;")).ok());
        const ToolRun r = runTool(env, {path});
        EXPECT_EQ(r.exitCode, 5) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("база данных занята другой программой")))
            << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("Выполнено операторов")));
    }
    EXPECT_EQ(count(env, "select count(*) from t;"), 0);
    EXPECT_EQ(count(env, "select count(*) from filial_sprav where filial_notes = 'old';"), 1);
    EXPECT_TRUE(QFile::exists(path));
    // Code 0 and not 8 shows that the busy attempt was not remembered as an installation, so the
    // same file can simply be run again.
    EXPECT_EQ(runTool(env, {path}).exitCode, 0);
    EXPECT_EQ(count(env, "select count(*) from t;"), 1);
}

namespace {

// The marker keeps a file that cannot be opened apart from an empty one, so a database that
// becomes unreadable during a run compares as changed.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Another program holding a lock on one file of the folder until it ends.
class CLockHolder {
public:
    // Waits until the helper has printed "held", which it does once the lock is taken; starting
    // the tool sooner would race with it. If the helper ends early or stays silent for 10 seconds,
    // m_held stays false, so a caller has to check held() before relying on the lock.
    CLockHolder(const QString& file, const char* mode) {
        m_process.start(QStringLiteral(ZORVIK_LOCK_HOLDER), {file, QString::fromLatin1(mode)});
        QByteArray out;
        while (!out.contains("held") && m_process.waitForReadyRead(10000))
            out += m_process.readAllStandardOutput();
        m_held = out.contains("held");
    }
    // Closing the pipe ends the helper's standard input, its cue to roll back and exit. The wait
    // lets the lock go before the test looks at the files.
    ~CLockHolder() {
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }
    bool held() const { return m_held; }

private:
    QProcess m_process;
    bool m_held = false;
};

} // namespace

// Hostile files and folders held by another program: each ends with its exit
// code and message, and the files are as the code says: nothing changed
// unless installed.
TEST(UpdateTool, HostileCasesEndWithTheirCodeAndLeaveTheFilesAsItSays) {
    const QStringList rows{"insert into t values(1);", "insert into t values(2);"};
    const QByteArray crOnly = QStringLiteral("2\r%1\r%2\r").arg(rows[0], rows[1]).toUtf8();
    QByteArray crOnlyUtf16;
    // Widens each character to two bytes, low byte first, which gives UTF-16LE since the text is
    // pure ASCII. With no LF in it, the whole file is one line, so the count line is not just 2.
    for (const char c : crOnly)
        crOnlyUtf16.append(c).append('\0');
    // The statements must match the count both ways: 3 with two statements and 1 with two both end
    // with code 1. Blank lines are left out of the sum, so 2 with two inserts among empty and
    // space-only lines gives code 0 and two rows. Cases with a lock or a signal use a well-formed
    // file, so the file cannot explain their code.
    const struct {
        const char* name;
        QByteArray file;
        const char* lockedFile; // held by another program during the run
        const char* lockMode;
        bool stop; // SIGTERM while the tool runs
        int exitCode;
        QString message; // %1 the update file's path
        int rows;        // of t afterwards; 0: every file unchanged
    } cases[] = {
        {"cut short", CUpdateFile::encode({"3", rows[0], rows[1]}), nullptr, nullptr, false, 1,
         CUpdateTexts::damaged("%1"), 0},
        {"more lines than the count", CUpdateFile::encode({"1", rows[0], rows[1]}), nullptr,
         nullptr, false, 1, CUpdateTexts::damaged("%1"), 0},
        {"CR-only line ends", crOnlyUtf16, nullptr, nullptr, false, 1, CUpdateTexts::damaged("%1"),
         0},
        {"count 1e3", CUpdateFile::encode({"1e3", rows[0]}), nullptr, nullptr, false, 1,
         CUpdateTexts::damaged("%1"), 0},
        {"count past the bound", CUpdateFile::encode({"99999999999999999999", rows[0]}), nullptr,
         nullptr, false, 1, CUpdateTexts::damaged("%1"), 0},
        {"blank lines are skipped, not counted",
         CUpdateFile::encode({"2", "", rows[0], "", "  ", rows[1], ""}), nullptr, nullptr, false, 0,
         QStringLiteral("Выполнено операторов: 2, с ошибкой: 0"), 2},
        {"reader in a transaction on test.db", CUpdateFile::encode({"2", rows[0], rows[1]}),
         "test.db", "read", false, 5, QStringLiteral("база данных занята другой программой"), 0},
        {"reader on st.db", CUpdateFile::encode({"2", rows[0], rows[1]}), "st.db", "read", false, 5,
         QStringLiteral("база данных занята другой программой"), 0},
        {"BEGIN EXCLUSIVE on test.db", CUpdateFile::encode({"2", rows[0], rows[1]}), "test.db",
         "exclusive", false, 5, QStringLiteral("база данных занята другой программой"), 0},
        {"BEGIN EXCLUSIVE on st.db", CUpdateFile::encode({"2", rows[0], rows[1]}), "st.db",
         "exclusive", false, 5, QStringLiteral("база данных занята другой программой"), 0},
        {"BEGIN EXCLUSIVE on local.db", CUpdateFile::encode({"2", rows[0], rows[1]}), "local.db",
         "exclusive", false, 5, QStringLiteral("база данных занята другой программой"), 0},
        {"SIGTERM while a reader holds test.db", CUpdateFile::encode({"2", rows[0], rows[1]}),
         "test.db", "read", true, 6, CUpdateTexts::stopped(CUpdateTexts::kPhaseStructure, 0), 0},
        {"SIGTERM while test.db is held exclusively", CUpdateFile::encode({"2", rows[0], rows[1]}),
         "test.db", "exclusive", true, 6, CUpdateTexts::stopped(CUpdateTexts::kPhaseStructure, 0),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestEnv env;
        buildCity(env.dataDir());
        const QString path = writeBytes(env.file("u.udb"), c.file);
        QList<QByteArray> before;
        for (const char* name : {"test.db", "st.db", "local.db"})
            before << bytesOf(env.file(name));
        ToolRun r;
        {
            // An optional, so that cases without a lock start no helper. Its scope ends before the
            // files are compared, so the helper is told to let go first.
            std::optional<CLockHolder> holder;
            if (c.lockedFile) {
                holder.emplace(env.file(c.lockedFile), c.lockMode);
                ASSERT_TRUE(holder->held());
            }
            QProcess p;
            // A signal that comes before the tool listens is ignored, not
            // fatal; the tool is signalled until it ends, wherever it waits.
            if (c.stop)
                p.setChildProcessModifier([] { ::signal(SIGTERM, SIG_IGN); });
            p.start(QStringLiteral(ZORVIK_UPDATE_BINARY), {"--data-dir", env.dataDir(), path});
            ASSERT_TRUE(p.waitForStarted());
            while (c.stop && p.state() != QProcess::NotRunning) {
                ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
                // Also lets QProcess notice the exit: with no event loop running, state() would
                // not change without such a call and the loop would go on.
                p.waitForFinished(200);
            }
            // waitForFinished returns false for a process that has already ended, as after the
            // loop above, hence the second condition.
            ASSERT_TRUE(p.waitForFinished(60000) || p.state() == QProcess::NotRunning);
            r = {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                 QString::fromUtf8(p.readAllStandardError())};
        }
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message.arg(path))) << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(path));
        if (c.rows > 0) {
            EXPECT_EQ(count(env, "select count(*) from t;"), c.rows);
            continue;
        }
        int i = 0;
        for (const char* name : {"test.db", "st.db", "local.db"})
            EXPECT_EQ(bytesOf(env.file(name)), before[i++]) << name;
        EXPECT_FALSE(r.err.contains(QStringLiteral("Выполнено операторов")));
    }
}

// Without --db the tool installs into the file the program shows: the
// DBPath setting, by the program's own rule.
TEST(UpdateTool, FollowsTheProgramsDbPathSetting) {
    CTestEnv env;
    buildCity(env.dataDir());
    QFile::copy(env.file("test.db"), env.file("chosen.db"));
    {
        // QSettings writes its changes to disk at the latest when destroyed. The tool is another
        // process, so the block must close before it starts.
        QSettings s(env.settingsFile(), QSettings::IniFormat);
        s.setValue("Global/DBPath", "chosen.db");
    }
    const QString path = writeUpdate(env.file("u.udb"), {"1", "insert into t values(1);"});
    EXPECT_EQ(runTool(env, {path}).exitCode, 0);
    EXPECT_EQ(count(env, "select count(*) from t;"), 0);
    CDatabase chosen;
    ASSERT_TRUE(chosen.open(env.file("chosen.db")));
    EXPECT_EQ(chosen.readInt("select count(*) from t;").valueOr(-1), 1);
}

// The same file again is refused with its own exit code unless --again; a
// database file that is no regular file refuses the update before it runs.
TEST(UpdateTool, TheSameFileTwiceAndAnUnusableStDb) {
    CTestEnv env;
    buildCity(env.dataDir());
    const QString path = writeUpdate(env.file("u.udb"), {"1", "insert into t values(1);"});
    EXPECT_EQ(runTool(env, {path}).exitCode, 0);
    const ToolRun twice = runTool(env, {path});
    EXPECT_EQ(twice.exitCode, 8);
    EXPECT_TRUE(twice.err.contains("--again")) << twice.err.toStdString();
    EXPECT_EQ(count(env, "select count(*) from t;"), 1);
    EXPECT_EQ(runTool(env, {"--again", path}).exitCode, 0);
    EXPECT_EQ(count(env, "select count(*) from t;"), 2);

    QFile::remove(env.file("st.db"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(env.file("st.db")).constData(), 0600), 0);
    // A new file with another statement, so that code 8 for a repeated update cannot get in the
    // way of the check for st.db.
    const QString other = writeUpdate(env.file("v.udb"), {"1", "insert into t values(5);"});
    const ToolRun r = runTool(env, {other});
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("st.db")) << r.err.toStdString();
    EXPECT_EQ(count(env, "select count(*) from t;"), 2);
}
