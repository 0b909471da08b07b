/*
 * Runs update files and change journals through CUpdateRunner against a small fixture directory,
 * then compares tables, result counters and what a second connection can see. runFile takes the
 * steps in the order the runner needs: open the file, read its count line, run the statements,
 * then finish(), which commits. Tests that look at the state before the commit, or at an update
 * that ends early, take those steps themselves. The replay tests put rows into the journal tables
 * first and commit them, mostly, so that the replay's own writes can be told apart.
 */
#include "update/UpdateRunner.h"
#include "FixtureCity.h"
#include "SampleUpdate.h"
#include "TestEnv.h"
#include "UpdateFiles.h"
#include "data/Database.h"
#include "data/DirectorySchema.h"
#include "update/UpdateFile.h"
#include "update/UpdateTexts.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Rubric 5 with sub-rubric 51 and brand 52, rubric 6, filials 10 to 12; the
// table t takes the markers that update files insert.
void buildCity(const QString& dir) {
    // Tests rely on these exact numbers: rates 3, 4 and 1, notes "old", two rubrics, and filial 11
    // in no rubric at all.
    CFixtureCity city(dir);
    // One transaction per file: building the city then costs no syncs.
    city.main("begin;");
    city.st("begin;");
    for (int id : {10, 11, 12})
        city.filial({.id = id, .name = QStringLiteral("Филиал %1").arg(id), .notes = "old"});
    city.rubric(5, "Аптеки").rubric(6, "Банки");
    city.subrubric(51, 5, "Круглосуточные").subrubric(52, 5, "Ригла", true);
    // Arguments are rubric, filial, rate. Filial 10 has rate 3 in rubric 5 and rate 1 in rubric 6,
    // so a test can change one and see that the other stays.
    city.inRubric(5, 10, 3).inRubric(5, 12, 4).inRubric(6, 10, 1);
    city.inSubrubric(51, 10, 3).inSubrubric(52, 10, 3).inSubrubric(51, 12, 4);
    city.main("create table t(x integer);");
    city.main("commit;");
    city.st("commit;");
}

// An open directory with the st. and l. tables within reach of its queries. Declare it after the
// CTestEnv it takes its paths from, so that it is destroyed before the environment.
class CSession {
public:
    explicit CSession(const CTestEnv& env) {
        EXPECT_TRUE(m_db.open(env.file("test.db")));
        EXPECT_TRUE(m_db.attachDefaults(env.dataDir()).ok());
    }
    CDatabase& db() { return m_db; }
    // Collects the first column of the rows in the order they arrive, so a query whose order
    // matters needs its own "order by".
    QList<int> ints(const char* sql) {
        QList<int> out;
        EXPECT_TRUE(
            m_db.read(QByteArray(sql), [&](const CDbRow& row) { out << row.toInt(0); }).ok());
        return out;
    }
    // Gives -1 when there is no value to return, a number that no literal expected in these tests
    // equals, so a failed read shows up as a mismatch.
    int one(const QByteArray& sql) { return m_db.readInt(sql).valueOr(-1); }

private:
    CDatabase m_db;
};

// Runs a whole update file and commits it. The count line is read first because runStructure needs
// its number to compare with the statements it finds; a caller that also wants the number passes
// count, others leave it null.
CUpdateRunner::StructureResult runFile(CDatabase& db, const QString& path, int* count = nullptr) {
    CUpdateFile file;
    EXPECT_TRUE(file.open(path));
    const CUpdateRunner::CountLine c = CUpdateRunner::readCount(file);
    EXPECT_TRUE(c.valid);
    if (count)
        *count = c.count;
    CUpdateRunner runner(db);
    // The result is kept before finish(), which must succeed even after a count mismatch, when
    // there is nothing left to install.
    CUpdateRunner::StructureResult result = runner.runStructure(file, c.count);
    // The update is committed once, at its end; here the file alone is it.
    EXPECT_TRUE(runner.finish().ok());
    return result;
}

// The marker x shows which lines of a file ran, and by rowid also in which order.
QString insert(int x) {
    return QStringLiteral("insert into t values(%1);").arg(x);
}

// What another program sees: only what was committed.
int committedCount(const QString& path, const char* sql) {
    // A connection of its own, because SQLite shows uncommitted rows to the connection that wrote
    // them but not to others.
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    // Stays -1 when the statement fails or yields no row; a NULL in the first column is read as 0.
    // With several rows the last one wins.
    int value = -1;
    sqlite3_exec(
        raw, sql,
        [](void* v, int, char** argv, char**) {
            *static_cast<int*>(v) = argv[0] ? atoi(argv[0]) : 0;
            // Any other value would make sqlite3_exec stop with an abort error.
            return 0;
        },
        &value, nullptr);
    sqlite3_close(raw);
    return value;
}

} // namespace

// A fresh city per case, so that markers from one case cannot be counted in the next.
TEST(UpdateRunner, RunsExactlyTheCountedLinesOrNothing) {
    // A file whose statement lines are more or fewer than its count (cut
    // short, or a count that is not its own) is damaged: nothing stays.
    const struct {
        // Kept as text so that a count with leading zeros reaches the parser: "002" must be read
        // as 2.
        const char* count;
        int lines;
        // An empty list means more than "no rows": it also marks the cases where a count mismatch
        // is expected.
        QList<int> rows;
    } cases[] = {
        {"2", 2, {1, 2}}, {"1", 1, {1}}, {"4", 2, {}}, {"2", 3, {}}, {"002", 2, {1, 2}},
    };
    for (const auto& c : cases) {
        CTestEnv env;
        buildCity(env.dataDir());
        CSession s(env);
        QStringList lines{QString::fromLatin1(c.count)};
        // Markers run from 1 to c.lines, so the case {"2", 3} writes inserts of 1, 2 and 3 under a
        // count of 2 and expects none of them to stay.
        for (int i = 1; i <= c.lines; ++i)
            lines << insert(i);
        const CUpdateRunner::StructureResult r =
            runFile(s.db(), writeUpdate(env.file("u.udb"), lines));
        EXPECT_EQ(s.ints("select x from t order by rowid;"), c.rows) << c.count << " " << c.lines;
        // Works because no case has zero statement lines; with one, an empty table would no longer
        // imply a mismatch.
        EXPECT_EQ(r.countMismatch, c.rows.isEmpty());
        // A damaged file is reported by countMismatch alone and adds nothing to the failed
        // statements.
        EXPECT_EQ(r.failed, 0);
    }
}

TEST(UpdateRunner, BlankLinesAreSkippedAndNotCounted) {
    CTestEnv env;
    buildCity(env.dataDir());
    CSession s(env);
    // Seven lines follow the count, four of them blank or whitespace only, so a count of 3 matches
    // only if those four are left out.
    const CUpdateRunner::StructureResult r =
        runFile(s.db(), writeUpdate(env.file("u.udb"),
                                    {"3", insert(1), "", insert(2), " \t\r", insert(3), "", ""}));
    EXPECT_EQ(s.ints("select x from t order by rowid;"), (QList<int>{1, 2, 3}));
    EXPECT_FALSE(r.countMismatch);
}

TEST(UpdateRunner, AFailingStatementIsSkippedAndTheOthersAreCommitted) {
    CTestEnv env;
    buildCity(env.dataDir());
    CSession s(env);
    QString withNul = QStringLiteral("delete from t;");
    // The NUL lands between "delete" and " from t;". If it were dropped and the statement run,
    // marker 1 would vanish and the committed count below would be 1.
    withNul.insert(6, QChar(0)); // would run as "delete" alone: refused whole
    const CUpdateRunner::StructureResult r =
        runFile(s.db(), writeUpdate(env.file("u.udb"),
                                    {"6", insert(1), "insert into no_such values(1);", "commit;",
                                     withNul, insert(2), "select * from t;"}));
    // Refused and failing lines count as executed too, which is what lets this number be compared
    // with the file's count line.
    EXPECT_EQ(r.executed, 6);
    // "commit;" is refused too: the update is one transaction, the runner's.
    EXPECT_EQ(r.failed, 3);
    // Markers 1 and 2 stand on either side of the three failing lines, so 2 shows that neither the
    // earlier nor the later work was lost.
    EXPECT_EQ(committedCount(env.file("test.db"), "select count(*) from t;"), 2);
    // The session is back in a standing transaction after the phase.
    EXPECT_EQ(sqlite3_get_autocommit(s.db().handle()), 0);
}

// A line that rolls the update's transaction back would leave only the lines
// after it to be installed: the update ends there, not written, and the
// directory stays as it was.
TEST(UpdateRunner, ALineThatRollsTheUpdateBackEndsItUnwritten) {
    // Each entry is the set of lines placed between two marker inserts; its last line is the one
    // that causes the rollback.
    const QStringList rollbacks[] = {
        {"insert or rollback into u values(1);"},
        // A table's own conflict clause rolls back too (a trigger could, but
        // an update may not create one).
        {"create table tr(x integer primary key on conflict rollback);",
         "insert into tr values(9);", "insert into tr values(9);"},
    };
    for (const QStringList& rollback : rollbacks) {
        SCOPED_TRACE(rollback.join(' ').toStdString());
        CTestEnv env;
        buildCity(env.dataDir());
        {
            // The row u(1) must exist before the update, since "insert or rollback" only rolls
            // back when it meets a conflict, here on the primary key.
            CSession setup(env);
            EXPECT_TRUE(setup.db()
                            .run(QByteArray("create table u(x integer primary key); insert into u "
                                            "values(1);"))
                            .ok());
            // Committed on its own, so that the rollback under test cannot take the table u with
            // it.
            ASSERT_TRUE(setup.db().commit().ok());
        }
        CSession s(env);
        // Two marker inserts are added to the lines, so the counts are 3 and 5. The count is right
        // in both cases, and the early end can only come from the rollback.
        QStringList lines{QString::number(rollback.size() + 2), insert(1)};
        lines << rollback << insert(2);
        // The steps are taken without runFile, which would go on to finish(); here the phase
        // itself must already have left nothing written.
        CUpdateFile file;
        ASSERT_TRUE(file.open(writeUpdate(env.file("u.udb"), lines)));
        const CUpdateRunner::CountLine c = CUpdateRunner::readCount(file);
        CUpdateRunner runner(s.db());
        const CUpdateRunner::StructureResult r = runner.runStructure(file, c.count);
        // The reason is reported in refused, with SQLite's extended code for a statement ended by
        // a rollback, and the message for the user is made from it.
        EXPECT_EQ(r.refused.code, SQLITE_ABORT_ROLLBACK);
        EXPECT_EQ(CUpdateTexts::notWritten(r.refused),
                  "Обновление базы данных не выполнено: оператор файла обновления отменил "
                  "обновление. База данных осталась без изменений, файл обновления сохранён.");
        // Zero covers both markers: 1 was undone by the rollback, and 2 must not be installed
        // alone after it.
        EXPECT_EQ(committedCount(env.file("test.db"), "select count(*) from t;"), 0);
        // SQLite rolls back schema changes as well, so the table created by the second case has to
        // be gone. In the first case it never existed.
        EXPECT_EQ(committedCount(env.file("test.db"), "select count(*) from sqlite_master where "
                                                      "name = 'tr';"),
                  0);
        // The session goes on in a standing transaction.
        EXPECT_EQ(sqlite3_get_autocommit(s.db().handle()), 0);
    }
}

// The two tables order their columns differently: the journal row (10, 8, 5) is filial, rate,
// rubric, while the rate_sprav row (10, 7, 2) is filial, rubric, rate.
TEST(UpdateRunner, RatingReplayReachesTheRubricTablesAndSkipsWhatIsGone) {
    CTestEnv env;
    buildCity(env.dataDir());
    CSession s(env);
    // (10, 8, 5) applies; filial 11 is not rated; rubric 7 does not exist.
    EXPECT_TRUE(s.db()
                    .run(QByteArray("insert into l.rate_change_sprav values(10, 8, 5);"
                                    "insert into l.rate_change_sprav values(11, 9, 5);"
                                    "insert into l.rate_change_sprav values(10, 9, 7);"
                                    "insert into rate_sprav values(10, 7, 2);"))
                    .ok());
    // Commits the journal apart from the replay, so the old rate seen from outside further down
    // can only mean that the replay is still uncommitted.
    EXPECT_TRUE(s.db().commit().ok());
    CUpdateRunner runner(s.db());
    ASSERT_EQ(runner.ratingCount().valueOr(-1), 3);
    EXPECT_TRUE(runner.replayRatings().ok());
    // Skipped entries count as done, so progress reaches ratingCount() even though only one of the
    // three entries applies.
    EXPECT_EQ(runner.done(), 3);
    // Not yet committed: the update is committed whole, after its last phase.
    EXPECT_EQ(
        committedCount(env.file("test.db"),
                       "select rate from rate_sprav where filial_id = 10 and rubrika_id = 5;"),
        3);
    EXPECT_TRUE(runner.finish().ok());
    // The new rate 8 must appear in four places: the general rate table, the rubric's own table,
    // and the tables of sub-rubric 51 and brand 52, which both hold filial 10.
    EXPECT_EQ(s.one("select rate from rate_sprav where filial_id = 10 and rubrika_id = 5;"), 8);
    EXPECT_EQ(s.one("select rate from st.rubrika5 where filial_id = 10;"), 8);
    EXPECT_EQ(s.one("select rate from st.podrubrika51 where filial_id = 10;"), 8);
    EXPECT_EQ(s.one("select rate from st.podrubrika52 where filial_id = 10;"), 8);
    // Neighbouring rows keep their values: another filial in the same sub-rubric, and the same
    // filial in another rubric.
    EXPECT_EQ(s.one("select rate from st.podrubrika51 where filial_id = 12;"), 4);
    EXPECT_EQ(s.one("select rate from rate_sprav where filial_id = 10 and rubrika_id = 6;"), 1);
    // The leftover row for the missing rubric 7 stays at 2; the journal's 9 for it is skipped, not
    // written.
    EXPECT_EQ(s.one("select rate from rate_sprav where filial_id = 10 and rubrika_id = 7;"), 2);
    // An entry for a filial that is not in the rubric must not create a rating row.
    EXPECT_EQ(s.one("select count(*) from rate_sprav where filial_id = 11;"), 0);
    EXPECT_EQ(
        committedCount(env.file("test.db"),
                       "select rate from rate_sprav where filial_id = 10 and rubrika_id = 5;"),
        8);
}

TEST(UpdateRunner, NotesComeBackIntactWhateverTheyHold) {
    CTestEnv env;
    buildCity(env.dataDir());
    CSession s(env);
    const QString notes[] = {"O'Brien's \"note\"", "'; drop table filial_sprav; --", "",
                             "Ёлка 😀 ''"};
    // The argument below gives filials 10, 11, 12 and 12: the test reads filial before the
    // increment and "filial - 1" after it, and the fourth note, at 13, is held at 12.
    int filial = 10;
    for (const QString& n : notes) {
        EXPECT_TRUE(s.db()
                        .run(QStringLiteral("insert into l.notes_change_sprav values(%1, %2);")
                                 .arg(filial++ > 12 ? 12 : filial - 1)
                                 .arg(CDatabase::literal(n))
                                 .toUtf8())
                        .ok());
    }
    EXPECT_TRUE(s.db().commit().ok());
    CUpdateRunner runner(s.db());
    // Rows are counted, not filials, so the two notes for filial 12 count twice.
    ASSERT_EQ(runner.noteCount().valueOr(-1), 4);
    EXPECT_TRUE(runner.replayNotes().ok());
    // Read back without finish(): the same connection sees its own uncommitted changes.
    EXPECT_EQ(s.db()
                  .readText("select filial_notes from filial_sprav where filial_id = 10;")
                  .valueOr(QString()),
              notes[0]);
    EXPECT_EQ(s.db()
                  .readText("select filial_notes from filial_sprav where filial_id = 11;")
                  .valueOr(QString()),
              notes[1]);
    // Two rows for filial 12: the later one wins, as in the journal's order.
    EXPECT_EQ(s.db()
                  .readText("select filial_notes from filial_sprav where filial_id = 12;")
                  .valueOr(QString()),
              notes[3]);
}

TEST(UpdateRunner, EmptyJournalsCountNothingAndAGapLosesNoEntry) {
    CTestEnv env;
    buildCity(env.dataDir());
    CSession s(env);
    CUpdateRunner runner(s.db());
    EXPECT_EQ(runner.ratingCount().valueOr(-1), 0);
    EXPECT_EQ(runner.noteCount().valueOr(-1), 0);
    // Deleting the first entry leaves one row that is not at the first position. A replay that
    // walked positions up to the row count would stop at 1 and miss 'b'. The rows also arrive
    // after the runner has counted zero notes.
    EXPECT_TRUE(s.db()
                    .run(QByteArray("insert into l.notes_change_sprav values(10, 'a');"
                                    "insert into l.notes_change_sprav values(11, 'b');"
                                    "delete from l.notes_change_sprav where filial_id = 10;"))
                    .ok());
    EXPECT_TRUE(runner.replayNotes().ok());
    EXPECT_EQ(s.db()
                  .readText("select filial_notes from filial_sprav where filial_id = 11;")
                  .valueOr(QString()),
              "b");
}

TEST(UpdateRunner, KillingTheProcessMidStructureLeavesTheDirectoryAsItWas) {
    CTestEnv env;
    buildCity(env.dataDir());
    {
        // The block closes this session before the fork, since an SQLite connection must not be
        // carried over into a child process.
        CSession s(env);
        EXPECT_TRUE(s.db()
                        .run(QByteArray("insert into l.rate_change_sprav values(10, 8, 5);"
                                        "insert into l.notes_change_sprav values(10, 'mine');"))
                        .ok());
        EXPECT_TRUE(s.db().commit().ok());
    }
    // The lines change all three databases: the main tables, a table of st, and the ratings
    // journal in l. The checks after the kill look at each of them.
    const QString path = writeUpdate(
        env.file("u.udb"),
        {"6", insert(1), "drop table rubrika5;", "update filial_sprav set filial_notes = 'new';",
         "delete from l.rate_change_sprav;", "delete from rubrika_sprav;", insert(2), insert(3)});
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child opens its own connection, after the fork.
        CSession s(env);
        // The session's own pending write is committed before the update.
        EXPECT_TRUE(s.db().run(QByteArray("insert into l.last_sprav values(11, 0, 1);")).ok());
        CUpdateFile file;
        if (!file.open(path))
            _exit(3);
        const CUpdateRunner::CountLine count = CUpdateRunner::readCount(file);
        CUpdateRunner runner(s.db());
        runner.setStepHook([](int done) {
            // SIGKILL cannot be caught, so no destructor and no rollback runs in the child; the
            // open transaction is left for SQLite to recover.
            if (done == 5)
                kill(getpid(), SIGKILL);
        });
        // Killed halfway through: what it would have come to never comes.
        (void)runner.runStructure(file, count.count);
        // Reached only if the hook did not fire. An ordinary exit, with 3 or 4, makes the
        // WIFSIGNALED check fail. _exit also keeps the child out of the test framework's own
        // shutdown.
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // SQLite undoes what the killed process left unfinished when the files are next used, so this
    // session sees the recovered state.
    CSession s(env);
    EXPECT_EQ(s.db().readText("pragma integrity_check;").valueOr(QString()), "ok");
    EXPECT_EQ(s.one("select count(*) from t;"), 0);
    // Filials 10 and 12 are back in the table that the update dropped.
    EXPECT_EQ(s.one("select count(*) from st.rubrika5;"), 2);
    EXPECT_EQ(s.one("select count(*) from rubrika_sprav;"), 2);
    EXPECT_EQ(s.db()
                  .readText("select filial_notes from filial_sprav where filial_id = 10;")
                  .valueOr(QString()),
              "old");
    EXPECT_EQ(s.one("select rate from l.rate_change_sprav where filial_id = 10;"), 8);
    EXPECT_EQ(s.db().readText("select notes from l.notes_change_sprav;").valueOr(QString()),
              "mine");
    // This row was pending in the child's session, not part of the update, so it must survive
    // while the update's own changes are gone.
    EXPECT_EQ(s.one("select filial_id from l.last_sprav;"), 11);
}

TEST(SampleUpdate, InstallsCleanlyAndTheJournalSurvivesIt) {
    CTestEnv env;
    {
        CFixtureCity city(env.dataDir());
        city.main("begin;");
        city.st("begin;");
        city.streetPrefix(1, "ул.").street(1, "").street(2, "Садовая", 1);
        for (int id = 1; id <= 40; ++id)
            city.filial({.id = id,
                         .name = QStringLiteral("Ф%1").arg(id),
                         .streetId = 2,
                         .workTime = "пн-пт 09:00-18:00|9-18|31"})
                .phone(id, std::nullopt, QStringLiteral("31%1000").arg(id + 10));
        city.rubric(1, "Большая", 30).rubric(2, "Малая", 10).rubric(3, "Пустая", 0);
        city.subrubric(21, 2, "Под малой").subrubric(11, 1, "Под большой");
        // Rates run from 0 to 10. Filial 7 starts at 7, so the 10 found at the end can only come
        // from the journal.
        for (int id = 1; id <= 30; ++id)
            city.inRubric(1, id, id % 11).inSubrubric(11, id, id % 11);
        for (int id = 31; id <= 40; ++id)
            city.inRubric(2, id, 5).inSubrubric(21, id, 5);
        city.main("insert into coord_sprav values(1, 59.9, 30.3);");
        city.version(3);
        city.main("commit;");
        city.st("commit;");
    }
    CSession s(env);
    // The first entry is for rubric 1, which the sample keeps; the second is for rubric 2, which
    // it drops.
    EXPECT_TRUE(s.db()
                    .run(QByteArray("insert into l.rate_change_sprav values(7, 10, 1);"
                                    "insert into l.rate_change_sprav values(33, 9, 2);"))
                    .ok());
    EXPECT_TRUE(s.db().commit().ok());

    const QString path = env.file("sample.udb");
    QString error;
    // An assertion, not an expectation: without the file the rest has nothing to run.
    ASSERT_TRUE(CSampleUpdate::write(s.db(), path, &error)) << error.toStdString();
    int count = 0;
    const CUpdateRunner::StructureResult r = runFile(s.db(), path, &count);
    EXPECT_EQ(r.executed, count);
    EXPECT_EQ(r.failed, 0);
    // A new runner for the replay, as runFile's own ended with its commit. The checks below read
    // through the same session, so they need no second finish().
    CUpdateRunner runner(s.db());
    EXPECT_TRUE(runner.replayRatings().ok());

    EXPECT_GT(s.one("select count(*) from filial_sprav;"), 40);
    EXPECT_EQ(s.one("select count(*) from filial_name_sprav where filial_name match 'Пекарня';"),
              3);
    EXPECT_EQ(s.one("select count(*) from rubrika_sprav where rubrika_id = 2;"), 0);
    // Dropping a rubric has to remove its own table and its sub-rubric's table from st, not only
    // its row.
    EXPECT_EQ(s.one("select count(*) from st.sqlite_master where name in ('rubrika2', "
                    "'podrubrika21');"),
              0);
    // The fixture set version 3; the sample update raises it by one.
    EXPECT_EQ(s.one("select ver from preferences;"), 4);
    EXPECT_GT(s.one("select count(*) from filial_sprav where work_time like 'пн-пт 10:00%';"), 0);
    EXPECT_EQ(s.one("select rate from st.rubrika1 where filial_id = 7;"), 10);
    EXPECT_EQ(s.one("select rate from st.podrubrika11 where filial_id = 7;"), 10);
    // The dropped rubric's entry had nothing left to apply to.
    EXPECT_EQ(s.one("select count(*) from rate_sprav where rubrika_id = 2;"), 0);
}

// An update written for a directory without folded search text still leaves
// the folded copies matching the names and keywords it installed.
TEST(UpdateRunner, FoldedSearchTextFollowsTheInstalledNames) {
    CTestEnv env;
    buildCity(env.dataDir());
    CSession s(env);
    // The folded names are filled under the same rowids as the originals, which is how a search
    // hit leads back to its filial.
    ASSERT_TRUE(s.db()
                    .run((CDirectorySchema::foldTablesSql() +
                          "insert into filial_fold_sprav(rowid, filial_name) select rowid, "
                          "zorvik_fold(filial_name) from filial_name_sprav;")
                             .toUtf8())
                    .ok());
    ASSERT_TRUE(s.db().commit().ok());
    // The file writes to the plain tables only, so folded rows for 13 and 7 can only come from the
    // run itself.
    const QString path = writeUpdate(
        env.file("fold.udb"),
        {"2",
         "insert into filial_name_sprav(rowid, filial_name, house) values(13, 'Ёлочка', '5А');",
         "insert into keyword_sprav(rowid, keyword_name) values(7, 'Ёжики');"});
    const CUpdateRunner::StructureResult r = runFile(s.db(), path);
    EXPECT_EQ(r.failed, 0);
    // Folding lowers the case and turns ё into е, in the house too: 'Ёлочка' and '5А' are found as
    // 'елочка' and '5а'.
    EXPECT_EQ(s.one("select rowid from filial_fold_sprav where filial_name match 'елочка' and "
                    "house = '5а';"),
              13);
    EXPECT_EQ(s.one("select rowid from keyword_fold_sprav where keyword_name match 'ежики';"), 7);
    // Equal counts show that the refresh neither dropped the older names nor entered one twice.
    EXPECT_EQ(s.one("select count(*) from filial_fold_sprav;"),
              s.one("select count(*) from filial_name_sprav;"));
}
