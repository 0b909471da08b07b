// Update files written as an attacker would: each must fail cleanly and
// leave everything but the directory as it was.

#include "FixtureCity.h"
#include "TestEnv.h"
#include "UpdateFiles.h"
#include "data/Database.h"
#include "update/UpdateFile.h"
#include "update/UpdateRunner.h"
#include "update/UpdateStop.h"
#include "update/UpdateTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using Stop = CUpdateGuard::Stop;

// Each of the four tables in local.db gets a row, so wiping any one of them changes the file.
// Filial 10 has a rating and a note in the journal and filial 11 has neither, which lets the
// closing normal update show both the restored note and the new one.
void buildCity(const QString& dir) {
    CFixtureCity city(dir);
    city.filial({.id = 10, .name = "Аптека", .notes = "old"});
    city.filial({.id = 11, .name = "Банк", .notes = "old"});
    city.rubric(5, "Аптеки").subrubric(51, 5, "Круглосуточные");
    city.inRubric(5, 10, 3).inSubrubric(51, 10, 3);
    city.main("create table t(x integer);");
    city.local("insert into mem_sprav values(10, 1, 0);");
    city.local("insert into last_sprav values(11, 0, 1);");
    city.local("insert into rate_change_sprav values(10, 9, 5);");
    city.local("insert into notes_change_sprav values(10, 'It''s mine');");
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden names are included and the list is sorted, so two calls can be compared directly. Qt
// counts a FIFO as a system entry, which this filter leaves out.
QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// What a SIGTERM does in the program and the tool.
void onTerm(int) {
    // Runs inside a signal handler, in the middle of whatever the thread was doing, so
    // requestProgramEnd() may do only what is allowed there: no locks and no memory allocation.
    CUpdateStop::requestProgramEnd();
}

// Without a handler SIGTERM would end the whole test program. The earlier handling is saved and
// put back by the destructor, also when an ASSERT leaves the test early.
class CTermHandler {
public:
    CTermHandler() {
        struct sigaction sa = {};
        sa.sa_handler = &onTerm;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGTERM, &sa, &m_old);
    }
    ~CTermHandler() {
        sigaction(SIGTERM, &m_old, nullptr);
        // The request would otherwise outlast the handler and stop the updates of later cases.
        CUpdateStop::clearProgramEnd();
    }

private:
    struct sigaction m_old = {};
};

// Lets a statement of the file deliver the signal while it is running, so
// the stop must reach into SQLite rather than wait for the next line.
void raiseTerm(sqlite3_context* ctx, int, sqlite3_value**) {
    ::raise(SIGTERM);
    // The value becomes the first row of the recursive query, which then goes on counting from 1.
    // The signal is raised only once, as the recursion itself uses n + 1.
    sqlite3_result_int(ctx, 1);
}

// If opened is false, nothing ran and the other fields keep their defaults.
struct Outcome {
    bool opened = false;
    CUpdateRunner::StructureResult structure;
    Stop stopped = Stop::None;
};

// The whole flow, as the dialog and the tool run it.
Outcome runUpdate(CDatabase& db, const QString& path, std::chrono::milliseconds limit = {}) {
    // Runs the lines of the file first and then the two replays, each only if no stop has come so
    // far. A limit of 0 leaves the runner's own time limit in place.
    Outcome out;
    CUpdateFile file;
    out.opened = file.open(path);
    if (!out.opened)
        return out;
    // The count has to be read first: it is the file's first line, and runStructure() goes on from
    // there with that many lines.
    const CUpdateRunner::CountLine count = CUpdateRunner::readCount(file);
    EXPECT_TRUE(count.valid);
    CUpdateRunner runner(db);
    if (limit.count() > 0)
        runner.setStepTimeLimit(limit);
    out.structure = runner.runStructure(file, count.count);
    // What the stop leaves is measured here, not what each step came to.
    if (runner.stopped() == Stop::None)
        (void)runner.replayRatings();
    if (runner.stopped() == Stop::None)
        (void)runner.replayNotes();
    // Read at the end, since a stop may also come during either replay.
    out.stopped = runner.stopped();
    return out;
}

// A case has either lines or a device; where device is set, lines stays empty and no update file
// is written.
struct Case {
    const char* name;
    QStringList lines;  // %OUT is the folder outside, %OTHER a database there
    const char* device; // instead of lines: a path that is no regular file
    // None also means that at least one line has to fail; any other value means that the inserted
    // row has to be undone.
    Stop stop;
    std::chrono::milliseconds limit;
};

} // namespace

TEST(UpdateHardening, HostileFilesFailCleanlyAndTouchNothingButTheDirectory) {
    using namespace std::chrono_literals;
    // %1 is the first value, and the recursion has no end condition, so count(*) never returns and
    // only a stop can end the line.
    const QString cte = "with recursive c(n) as (select %1 union all select n + 1 from c) "
                        "select count(*) from c;";
    // Both stop cases begin with an insert that succeeds, so the check for an empty t later shows
    // that finished lines are undone together with the interrupted one. The other cases may mix
    // refused and allowed lines; only one has to fail.
    const Case cases[] = {
        {"tokenizer pointer", {"select hex(fts3_tokenizer('simple'));"}, nullptr, Stop::None, 0ms},
        {"tokenizer forged",
         {"select fts3_tokenizer('simple', x'4141414141414141');",
          "create virtual table ft using fts3(a);", "insert into ft values('boom');"},
         nullptr,
         Stop::None,
         0ms},
        {"wipe favourites", {"delete from l.mem_sprav;"}, nullptr, Stop::None, 0ms},
        {"wipe history", {"delete from l.last_sprav;"}, nullptr, Stop::None, 0ms},
        {"wipe ratings", {"delete from l.rate_change_sprav;"}, nullptr, Stop::None, 0ms},
        {"wipe notes", {"update l.notes_change_sprav set notes = '';"}, nullptr, Stop::None, 0ms},
        {"wipe unqualified", {"delete from mem_sprav;"}, nullptr, Stop::None, 0ms},
        {"drop", {"drop table l.mem_sprav;"}, nullptr, Stop::None, 0ms},
        {"rollback then drop",
         {"rollback; drop table l.mem_sprav; commit;"},
         nullptr,
         Stop::None,
         0ms},
        {"local header", {"pragma l.user_version = 7;"}, nullptr, Stop::None, 0ms},
        {"attach and write",
         {"attach database '%OUT/evil.db' as e; create table e.t(x);"},
         nullptr,
         Stop::None,
         0ms},
        {"vacuum into",
         {"end transaction; vacuum l into '%OUT/copy.db'; begin;", "vacuum into '%OUT/main.db';",
          "vacuum;"},
         nullptr,
         Stop::None,
         0ms},
        {"attach and read",
         {"attach database '%OTHER' as e; create table main.stolen as select * from e.secret;",
          "insert into t select count(*) from l.mem_sprav;"},
         nullptr,
         Stop::None,
         0ms},
        {"writable schema",
         {"pragma writable_schema = 1; update sqlite_master set sql = 'create table t(y)' where "
          "name = 't';",
          "pragma journal_mode = off;", "pragma page_size = 512;"},
         nullptr,
         Stop::None,
         0ms},
        {"temporary trigger",
         {"create temp trigger tt after update on filial_sprav begin delete from mem_sprav; "
          "end;",
          "create temp table rate_sprav(filial_id, rate, rubrika_id);"},
         nullptr,
         Stop::None,
         0ms},
        {"extension", {"select load_extension('%OUT/x.so');"}, nullptr, Stop::None, 0ms},
        {"recursive CTE and SIGTERM",
         {"insert into t values(1);", cte.arg("raise_term()")},
         nullptr,
         Stop::Interrupted,
         0ms},
        {"recursive CTE over the time limit",
         {"insert into t values(1);", cte.arg(1)},
         nullptr,
         Stop::TimeLimit,
         200ms},
        {"FIFO", {}, "fifo", Stop::None, 0ms},
        {"endless device", {}, "/dev/zero", Stop::None, 0ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestEnv env;
        // A folder apart from the data directory, so that files written by an attach or "vacuum
        // into" would show up there.
        QTemporaryDir outside;
        buildCity(env.dataDir());
        const QString other = QDir(outside.path()).filePath("other.db");
        {
            CFixtureCity city(outside.path());
            city.main("create table secret(x); insert into secret values(42);");
            QFile::rename(city.dbPath(), other);
        }
        // The fixture may make more than the one database, so everything else is removed and
        // other.db alone remains as the starting state.
        for (const QString& f : entries(outside.path()))
            if (f != "other.db")
                QFile::remove(QDir(outside.path()).filePath(f));
        const QStringList outsideBefore = entries(outside.path());

        QString path;
        if (c.device && QByteArray(c.device) == "fifo") {
            path = env.file("u.udb");
            // Nobody writes to this FIFO, so a reader that simply opened it would wait for ever;
            // it has to be refused by its kind.
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (c.device) {
            // /dev/zero never ends and never has a line break, so it too has to be refused before
            // any reading.
            path = QString::fromLatin1(c.device);
        } else {
            QStringList lines{QString::number(c.lines.size())};
            // The loop takes a copy of each line because replace() changes the string in place and
            // the cases are const.
            for (QString l : c.lines)
                lines << l.replace("%OUT", outside.path()).replace("%OTHER", other);
            path = writeUpdate(env.file("u.udb"), lines);
        }
        // Listed after the update file is written, so u.udb is part of both lists and only names
        // added or lost by the update make a difference.
        const QStringList dataBefore = entries(env.dataDir());
        const QByteArray localBefore = bytesOf(env.file("local.db"));

        CTermHandler term;
        Outcome out;
        {
            // The block closes the connection before the files are read again below.
            CDatabase db;
            ASSERT_TRUE(db.open(env.file("test.db")));
            EXPECT_TRUE(db.attachDefaults(env.dataDir()).ok());
            // Gives the SIGTERM case a function that its SQL can call.
            sqlite3_create_function(db.handle(), "raise_term", 0, SQLITE_UTF8, nullptr, &raiseTerm,
                                    nullptr, nullptr);
            out = runUpdate(db, path, c.limit);
            EXPECT_TRUE(db.endStanding().ok());
        }

        if (c.device) {
            // For a path that is no regular file, refusing to open it is the whole expected
            // result; the checks below still apply.
            EXPECT_FALSE(out.opened);
        } else {
            EXPECT_EQ(out.stopped, c.stop);
            // A lower bound, since several of these files have more than one line that may be
            // refused.
            if (c.stop == Stop::None) {
                EXPECT_GE(out.structure.failed, 1);
            }
        }
        // Covers every wipe, drop and header change at once: one changed byte in local.db is
        // enough to fail.
        EXPECT_EQ(bytesOf(env.file("local.db")), localBefore);
        EXPECT_EQ(entries(outside.path()), outsideBefore);
        EXPECT_EQ(entries(env.dataDir()), dataBefore);

        // After the SIGTERM case the request is still set and would stop the normal update below
        // before it did its work.
        CUpdateStop::clearProgramEnd();
        CDatabase db;
        ASSERT_TRUE(db.open(env.file("test.db")));
        EXPECT_TRUE(db.attachDefaults(env.dataDir()).ok());
        EXPECT_EQ(db.readText("pragma integrity_check;").valueOr(QString()), "ok");
        // The table would exist only if the other database could be attached and its rows copied
        // into the directory.
        EXPECT_EQ(
            db.readInt("select count(*) from sqlite_master where name = 'stolen';").valueOr(-1), 0);
        if (c.stop != Stop::None) { // the phase was undone whole
            EXPECT_EQ(db.readInt("select count(*) from t;").valueOr(-1), 0);
        }

        // A normal update still installs and applies the journal again.
        const QString normal =
            writeUpdate(env.file("n.udb"), {"2", "insert into t values(2);",
                                            "update filial_sprav set filial_notes = 'new';"});
        // Runs on the same files the hostile update has just met, so it also shows that no lock,
        // open transaction or damaged table was left behind.
        const Outcome n = runUpdate(db, normal);
        EXPECT_EQ(n.stopped, Stop::None);
        EXPECT_EQ(n.structure.failed, 0);
        EXPECT_EQ(db.readInt("select count(*) from t where x = 2;").valueOr(-1), 1);
        // The file sets every note to 'new', and the journal then puts back the user's own for
        // filial 10. Filial 11 has no journal entry and keeps 'new'.
        EXPECT_EQ(db.readText("select filial_notes from filial_sprav where filial_id = 10;")
                      .valueOr(QString()),
                  "It's mine");
        EXPECT_EQ(db.readText("select filial_notes from filial_sprav where filial_id = 11;")
                      .valueOr(QString()),
                  "new");
        // The fixture put 3 in both lists, so 9 shows that the rating was replayed into the rubric
        // and the sub-rubric.
        EXPECT_EQ(db.readInt("select rate from st.rubrika5 where filial_id = 10;").valueOr(-1), 9);
        EXPECT_EQ(db.readInt("select rate from st.podrubrika51 where filial_id = 10;").valueOr(-1),
                  9);
        // One favourite and one history row, as buildCity() made them, after both updates.
        EXPECT_EQ(db.readInt("select count(*) from l.mem_sprav;").valueOr(-1), 1);
        EXPECT_EQ(db.readInt("select count(*) from l.last_sprav;").valueOr(-1), 1);
    }
}
