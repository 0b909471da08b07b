/*
 * Runs the update program as a separate process on a small test directory and checks its exit
 * code, its error output and the data it leaves. Each test fills a CTestEnv with buildCity(),
 * writes an update file, passes it to runTool() and then queries the databases afresh. The exit
 * codes expected are 0 for an installed update, 1 for a damaged file, 2 for a missing one, 4 when
 * no file is named and 5 for a busy directory.
 */
#include "FixtureCity.h"
#include "TestEnv.h"
#include "UpdateFiles.h"
#include "data/Database.h"
#include "settings/UpdateTexts.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString err;
};

ToolRun runTool(const CTestEnv& env, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(ZORVIK_UPDATE_BINARY), QStringList{"--data-dir", env.dataDir()} + args);
    // -1 sets no time limit; the exit code and the whole error output are there only once the
    // process has ended.
    p.waitForFinished(-1);
    // A crash becomes -1, so it cannot pass for one of the exit codes the tests expect.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

// Sets the stored data and the user's journal apart: filial 10 starts with the notes "old", while
// the journal holds "It's mine" and the rate 9 for it. Table t starts empty, so its row count
// tells how many inserts went through.
void buildCity(const QString& dir) {
    CFixtureCity city(dir);
    city.filial({.id = 10, .name = "Аптека", .notes = "old"});
    city.rubric(5, "Аптеки").inRubric(5, 10, 3);
    city.local("insert into notes_change_sprav values(10, 'It''s mine');");
    city.local("insert into rate_change_sprav values(10, 9, 5);");
    city.main("create table t(x integer);");
}

// Always reads test.db, whatever the settings name; the attached databases make names such as
// st.rubrika5 usable in the query.
int count(const CTestEnv& env, const char* sql) {
    CDatabase db;
    db.open(env.file("test.db"));
    db.attachDefaults(env.dataDir());
    return db.queryInt(QByteArray(sql), -1);
}

} // namespace

TEST(UpdateTool, InstallsTheFileAndAppliesTheJournalAgain) {
    CTestEnv env;
    buildCity(env.dataDir());
    // The header says 2 but three statements follow, hence the "3/2" expected in the progress, and
    // the middle one is no SQL. The run must get past it and still exit with 0.
    const QString path =
        writeUpdate(env.file("u.udb"), {"2", "insert into t values(1);", "no sql here;",
                                        "update filial_sprav set filial_notes = 'from update';"});
    const ToolRun r = runTool(env, {path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(CUpdateTexts::kPhaseStructure + " 3/2")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(CUpdateTexts::kPhaseRatings));
    EXPECT_TRUE(r.err.contains(CUpdateTexts::kPhaseNotes));
    EXPECT_EQ(count(env, "select count(*) from t;"), 1);
    EXPECT_EQ(count(env, "select rate from st.rubrika5 where filial_id = 10;"), 9);
    // The update sets the notes of every filial, so finding the user's text shows that the journal
    // was applied after the update's own statements.
    EXPECT_EQ(count(env, "select count(*) from filial_sprav where filial_notes = 'It''s mine';"),
              1);
}

TEST(UpdateTool, RejectsDamagedAndUnreadableFilesWithoutRunningAnything) {
    CTestEnv env;
    buildCity(env.dataDir());
    // The header 0 makes the file damaged although its insert is valid; t must stay empty all the
    // same.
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

// A second program keeps the directory open for reading during the whole
// update: nothing is reported done, the directory is as it was, exit code 5.
TEST(UpdateTool, ABusyDirectoryIsReportedAndLeftAsItWas) {
    CTestEnv env;
    buildCity(env.dataDir());
    const QString path = writeUpdate(env.file("u.udb"), {"2", "insert into t values(1);",
                                                         "update filial_sprav set filial_notes = "
                                                         "'from update';"});
    {
        // The block bounds the reader's life, as the second run below needs the directory free
        // again.
        CDatabase reader;
        ASSERT_TRUE(reader.open(env.file("test.db")));
        // In SQLite a plain begin takes no lock yet; the select takes the read lock, and the open
        // transaction keeps it while the tool runs.
        reader.exec(QByteArray("begin; select count(*) from filial_sprav;"));
        const ToolRun r = runTool(env, {path});
        EXPECT_EQ(r.exitCode, 5) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("база данных занята другой программой")))
            << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("Выполнено операторов")));
    }
    EXPECT_EQ(count(env, "select count(*) from t;"), 0);
    EXPECT_EQ(count(env, "select count(*) from filial_sprav where filial_notes = 'old';"), 1);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(runTool(env, {path}).exitCode, 0);
    // Exactly 1: the refused run added no row and the repeat added one.
    EXPECT_EQ(count(env, "select count(*) from t;"), 1);
}

// Without --db the tool installs into the file the program shows: the
// DBPath setting, by the program's own rule.
TEST(UpdateTool, FollowsTheProgramsDbPathSetting) {
    CTestEnv env;
    buildCity(env.dataDir());
    // Copied after buildCity(), so both files have an empty t and the new row shows which of them
    // was updated.
    QFile::copy(env.file("test.db"), env.file("chosen.db"));
    {
        // QSettings writes its values out at the latest when destroyed, so the block must close
        // before the tool, another process, reads the file.
        QSettings s(env.settingsFile(), QSettings::IniFormat);
        s.setValue("Global/DBPath", "chosen.db");
    }
    const QString path = writeUpdate(env.file("u.udb"), {"1", "insert into t values(1);"});
    EXPECT_EQ(runTool(env, {path}).exitCode, 0);
    // count() looks into test.db, which must be untouched; the chosen file is opened by hand
    // below.
    EXPECT_EQ(count(env, "select count(*) from t;"), 0);
    CDatabase chosen;
    ASSERT_TRUE(chosen.open(env.file("chosen.db")));
    EXPECT_EQ(chosen.queryInt("select count(*) from t;", -1), 1);
}
