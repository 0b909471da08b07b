// The update flow against hostile update files and hostile conditions: each
// case either installs fully, with every note and rating of the user back
// on the new data, or leaves the directory and local.db exactly as they
// were; either way the files stay intact. The dialog and zorvik-update only
// turn these outcomes into messages and exit codes.

#include "update/UpdateFlow.h"
#include "FixtureCity.h"
#include "FullDisk.h"
#include "TestEnv.h"
#include "UpdateFiles.h"
#include "data/Database.h"
#include "update/UpdateFile.h"
#include "update/UpdateStop.h"
#include "update/UpdateTexts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Outcome = CUpdateFlow::Outcome;
using Phase = CUpdateFlow::Phase;
using namespace std::chrono_literals;

// Filial 10 is the one the user has touched: local.db holds a rating of 9 and the note "It's mine"
// for it, while the directory itself has 3 and "old". After an install the values show which side
// won. Filial 11 has no journal rows, so it shows the directory's own data. The doubled quote in
// the SQL stands for one quote in the stored note.
void buildCity(const QString& dir) {
    CFixtureCity city(dir);
    city.filial({.id = 10, .name = "Ёлка", .notes = "old"});
    city.filial({.id = 11, .name = "Банк", .notes = "old"});
    city.rubric(5, "Аптеки").subrubric(51, 5, "Круглосуточные");
    // Filial 10 is listed in the rubric and in its sub-rubric, so one journal rating has to reach
    // two list tables, st.rubrika5 and st.podrubrika51, as well as rate_sprav.
    city.inRubric(5, 10, 3).inSubrubric(51, 10, 3).inRubric(5, 11, 2);
    city.main("create table t(x integer);");
    city.local("insert into mem_sprav values(10, 1, 0);");
    city.local("insert into rate_change_sprav values(10, 9, 5);");
    city.local("insert into notes_change_sprav values(10, 'It''s mine');");
}

// Gives the SHA-256 of a regular file and a fixed word for everything else, so two calls can be
// compared even where a case has put a folder or a FIFO in the file's place. A missing path also
// gives "other", and a file that cannot be opened gives an empty array.
QByteArray digest(const QString& path) {
    // The kind is checked before opening because opening a FIFO for reading waits until somebody
    // writes to it, which would hang the test.
    if (!QFileInfo(path).isFile())
        return QFileInfo(path).isDir() ? "folder" : "other";
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// What the user keeps in local.db, row by row.
QString userRows(CDatabase& db) {
    // Each field ends in '|' and each row in a line break, with the tables in a fixed order, so
    // two calls can be compared as plain text. A read that fails is reported by EXPECT_TRUE, and
    // the text gathered so far is still returned.
    QString out;
    for (const char* sql :
         {"select * from l.mem_sprav;", "select * from l.last_sprav;",
          "select * from l.rate_change_sprav;", "select * from l.notes_change_sprav;"})
        EXPECT_TRUE(db.read(QByteArray(sql), [&](const CDbRow& row) {
                          for (int i = 0; i < row.count(); ++i)
                              out += row.text(i) + '|';
                          out += '\n';
                      }).ok());
    return out;
}

// A second program holding a file, as `sqlite3 FILE` with `begin exclusive;`.
class CHolder {
public:
    // The lock is taken here and kept for the life of the object; the text in begin decides how
    // strong it is. "begin exclusive;" shuts out readers and writers, while "begin immediate;"
    // only shuts out other writers.
    CHolder(const QString& path, const char* begin) {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr);
    }
    // Rolling back drops whatever begin has written, such as the row 7 of the "another update
    // running" case, and removes the holder's journal. The test therefore has to destroy the
    // holder before it compares digests and looks for leftover journals.
    ~CHolder() {
        sqlite3_exec(m_db, "rollback;", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }

private:
    sqlite3* m_db = nullptr;
};

// Replaces a file by something that is no database file.
void replaceBy(const QString& path, const char* what) {
    // The old file has to go first, since neither mkfifo() nor mkdir() replaces an existing path.
    QFile::remove(path);
    if (QByteArray(what) == "fifo")
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
    else if (QByteArray(what) == "folder")
        QDir().mkdir(path);
}

// One row of the table below. The rows are filled by position, so a new field belongs at the end,
// with a default, or every row has to be changed. Fields left out keep their defaults: no hooks,
// no stop and no failed lines.
struct Case {
    const char* name;
    QStringList lines;
    Outcome outcome;
    QString message; // what the message holds; empty: not checked
    // Runs before the session opens (files) or while it is open (holders):
    // returns what must live until the flow has ended.
    std::function<void(const CTestEnv&)> before = {};
    // The shared_ptr<void> lets a CHolder and a CFullDisk be returned alike; it still runs the
    // right destructor, because make_shared() recorded the real type.
    std::function<std::shared_ptr<void>(const CTestEnv&)> during = {};
    // Delay before a second thread asks for the program's end; 0 starts no such thread.
    std::chrono::milliseconds stopAfter{0};
    // Lines expected to fail, compared with r.structure.failed whatever the outcome is, so a
    // NotWritten case can also have a 1 here.
    int failed = 0;
};

// The text to search is 100,000,000 times 'a', and the text sought is 200,000 times 'a' followed
// by 'b'. Without a bound, almost every start position would match 200,000 characters before the
// 'b' differs, in the order of 2 × 10^13 bytes compared within a single function call.
const QString kInstrLine = QStringLiteral(
    "select instr(printf('%.*c', 100000000, 'a'), printf('%.*c', 200000, 'a') || 'b');");
// One blob plus fifteen repeats asks for sixteen blobs of 999,999,999 bytes, about 16 GB of random
// data in one line. Each is just below SQLite's default limit of 1,000,000,000 bytes, so only a
// lower limit refuses them.
const QString kBlobLine = QStringLiteral("select length(randomblob(999999999))") +
                          QStringLiteral(" + length(randomblob(999999999))").repeated(15) + ';';
} // namespace

// Every case gets its own directory and runs the same course: build, write the update file, damage
// a file if asked, take digests, open the session, set up the holder, then prepare() and
// install(). The checks come only after the session is closed and the holder is gone, because they
// look at the files on disk.
TEST(UpdateFlow, HostileFilesAndConditionsEndInstalledOrChangeNothing) {
    // Only the common beginning of the message. The cases append the rest with the table, or the
    // table and column, that is expected to be named, such as org_name_sprav.org_is_vip.
    const QString schemaBroken = QStringLiteral(
        "Обновление базы данных не выполнено: после него в базе данных нет нужных таблиц");
    // Expected where the file drops a table that filial 10's journal entries are written back to:
    // filial_sprav for the note, st.rubrika5 and st.podrubrika51 for the rating.
    const QString replayFailed = QStringLiteral(
        "Обновление базы данных не выполнено: не удалось заново применить оценки и заметки");
    // A failed line does not by itself prevent an install; what is left afterwards decides. In
    // "view in place of a table" the drop succeeds and the view is refused, one failure, and the
    // missing org_name_sprav then gives NotWritten. "disk full" inserts 300 × 16,000 = 4,800,000
    // random bytes against the 1,048,576 given to CFullDisk, and random data cannot be stored any
    // smaller.
    const Case cases[] = {
        {"plain update",
         {"insert into t values(1);", "update rate_sprav set rate = 0;"},
         Outcome::Installed,
         {}},
        // printf's oversized text comes back empty at once, randomblob()
        // refuses, and the statements within bounds still run.
        {"values longer than an update may hold",
         {kInstrLine, kBlobLine, "insert into t values(1);"},
         Outcome::InstalledWithFailures,
         "Обновление установлено, но строк файла с ошибкой: 1.\nСтрока 3: string or blob too big",
         {},
         {},
         0ms,
         1},
        {"stopped inside an endless line",
         {"insert into t values(1);",
          "with recursive c(n) as (select 1 union all select n + 1 from c) select count(*) "
          "from c;"},
         Outcome::Stopped,
         CUpdateTexts::stopped(CUpdateTexts::kPhaseStructure, 0),
         {},
         {},
         300ms},
        {"trigger keeping the update's ratings",
         {"create trigger keep before update on rate_sprav begin select raise(abort, 'no'); end;",
          "update rate_sprav set rate = 0;"},
         Outcome::InstalledWithFailures,
         "Обновление установлено, но строк файла с ошибкой: 1.\n"
         "Строка 2: not authorized",
         {},
         {},
         0ms,
         1},
        {"trigger rewriting notes",
         {"create trigger pwn after update of filial_notes on filial_sprav begin update "
          "filial_sprav set filial_notes = 'PWNED'; end;"},
         Outcome::InstalledWithFailures,
         {},
         {},
         {},
         0ms,
         1},
        {"view in place of a table",
         {"drop table org_name_sprav;",
          "create view org_name_sprav as select filial_id as org_id, 'x' as org_name, '' as "
          "org_notes, 0 as org_is_vip from filial_sprav;"},
         Outcome::NotWritten,
         schemaBroken + QStringLiteral(" или столбцов (org_name_sprav)"),
         {},
         {},
         0ms,
         1},
        {"dropped table", {"drop table filial_sprav;"}, Outcome::NotWritten, replayFailed},
        {"dropped list table", {"drop table st.rubrika5;"}, Outcome::NotWritten, replayFailed},
        {"dropped sub-rubric list",
         {"drop table st.podrubrika51;"},
         Outcome::NotWritten,
         replayFailed},
        {"plain name table",
         {"drop table filial_name_sprav;",
          "create table filial_name_sprav(filial_name, house, korpus, office);"},
         Outcome::NotWritten,
         schemaBroken + QStringLiteral(" или столбцов (filial_name_sprav)")},
        {"dropped column",
         {"drop table org_name_sprav;",
          "create table org_name_sprav(org_id integer primary key, org_name text, org_notes "
          "text);"},
         Outcome::NotWritten,
         schemaBroken + QStringLiteral(" или столбцов (org_name_sprav.org_is_vip)")},
        // The update needs more room than the disk has: undone before it
        // is reported, the files back to their sizes and no journal left.
        {"disk full",
         QStringList(300, QStringLiteral("insert into t values(randomblob(16000));")),
         Outcome::NotWritten,
         "на диске нет места",
         {},
         [](const CTestEnv&) { return std::make_shared<CFullDisk>(1024 * 1024); },
         0ms,
         1},
        {"line longer than the reader takes",
         {"insert into t values(1);",
          "select '" + QString(CUpdateFile::kMaxLineUnits + 1, QLatin1Char('a')) + "';"},
         Outcome::InstalledWithFailures,
         "Обновление установлено, но строк файла с ошибкой: 1.\nСтрока 3: " +
             CUpdateTexts::lineTooLongCause(),
         {},
         {},
         0ms,
         1},
        {"line that needs more memory than an update may take",
         {"insert into t values(1);",
          "select " + QStringList(12, QStringLiteral("randomblob(30000000)")).join(", ") + ";"},
         Outcome::InstalledWithFailures,
         "Обновление установлено, но строк файла с ошибкой: 1.\nСтрока 3: out of memory",
         {},
         {},
         0ms,
         1},
        {"local.db held by another program",
         {"update filial_sprav set filial_notes = '';", "update rate_sprav set rate = 0;"},
         Outcome::NotWritten,
         CUpdateTexts::notWritten({SQLITE_BUSY, {}}),
         {},
         [](const CTestEnv& env) {
             // An exclusive lock keeps other connections from reading local.db as well as from
             // writing it, so the flow has to end with the SQLITE_BUSY message.
             return std::make_shared<CHolder>(env.file("local.db"), "begin exclusive;");
         }},
        {"another update running",
         {"insert into t values(1);"},
         Outcome::NotWritten,
         CUpdateTexts::notWritten({SQLITE_BUSY, {}}),
         {},
         [](const CTestEnv& env) {
             // The insert stays uncommitted: readers of test.db still get through, but a second
             // writer gets SQLITE_BUSY, as it would beside a real update halfway through its work.
             return std::make_shared<CHolder>(env.file("test.db"),
                                              "begin immediate; insert into t values(7);");
         }},
        {"local.db a folder",
         {"insert into t values(1);"},
         Outcome::Unusable,
         CUpdateTexts::unusable("local.db", QStringLiteral("не удалось открыть")),
         [](const CTestEnv& env) { replaceBy(env.file("local.db"), "folder"); }},
        {"local.db a FIFO",
         {"insert into t values(1);"},
         Outcome::Unusable,
         {},
         [](const CTestEnv& env) { replaceBy(env.file("local.db"), "fifo"); }},
        {"st.db a FIFO",
         {"insert into t values(1);"},
         Outcome::Unusable,
         {},
         [](const CTestEnv& env) { replaceBy(env.file("st.db"), "fifo"); }},
        {"st.db a folder",
         {"insert into t values(1);"},
         Outcome::Unusable,
         {},
         [](const CTestEnv& env) { replaceBy(env.file("st.db"), "folder"); }},
        {"st.db read-only",
         {"insert into t values(1);"},
         Outcome::Unusable,
         "недоступен для чтения и записи",
         [](const CTestEnv& env) { QFile::setPermissions(env.file("st.db"), QFile::ReadOwner); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The request to end the program is static and so shared by the whole process; one left
        // over from an earlier case or test would stop this update too.
        CUpdateStop::clearProgramEnd();
        CTestEnv env;
        buildCity(env.dataDir());
        // The file's first line announces how many lines follow: "2" for the plain update, "300"
        // for the full disk.
        QStringList lines{QString::number(c.lines.size())};
        lines << c.lines;
        const QString path = writeUpdate(env.file("u.udb"), lines);
        if (c.before)
            c.before(env);
        if (QByteArray(c.name) == "st.db read-only" && ::geteuid() == 0)
            continue; // the superuser may write any file
        // Taken after the before hook, so a folder or FIFO it put there belongs to the state that
        // must survive. No connection is open at this point, and that matters: closing any
        // descriptor of a file drops the POSIX locks this process holds on it, SQLite's among
        // them.
        const QByteArray mainBefore = digest(env.file("test.db"));
        const QByteArray stBefore = digest(env.file("st.db"));
        const QByteArray localBefore = digest(env.file("local.db"));

        CDatabase session;
        ASSERT_TRUE(session.open(env.file("test.db")));
        // Some cases leave a file that will not attach: the flow has to say
        // so itself.
        (void)session.attachDefaults(env.dataDir());
        // Only now, with the session open and attached: an exclusive holder set up earlier would
        // already block the attaching, and the full disk would hit the building of the fixture
        // instead of the update.
        std::shared_ptr<void> held = c.during ? c.during(env) : nullptr;
        CUpdateFlow flow(session);
        std::thread stopper;
        if (c.stopAfter.count() > 0)
            stopper = std::thread([&] {
                // The delay gives the flow time to get past the first insert and into the endless
                // select, so the stop has to interrupt a running statement.
                std::this_thread::sleep_for(c.stopAfter);
                CUpdateStop::requestProgramEnd();
            });
        // Installed from prepare() means that the file may be installed, and only then is
        // install() called. Any other outcome is already the final one and goes to the checks as
        // it is.
        CUpdateFlow::Result r = flow.prepare(path);
        if (r.outcome == Outcome::Installed)
            r = flow.install(false);
        // The thread has to be joined before its object is destroyed, or std::terminate() is
        // called. Joining before clearProgramEnd() also keeps a late request from reaching the
        // next case.
        if (stopper.joinable())
            stopper.join();
        CUpdateStop::clearProgramEnd();
        EXPECT_EQ(r.outcome, c.outcome) << r.message.toStdString();
        // An empty expected text is contained in every message, so the cases that leave it out
        // check only the outcome and the counts.
        EXPECT_TRUE(r.message.contains(c.message)) << r.message.toStdString();
        EXPECT_EQ(r.structure.failed, c.failed);
        // sqlite3_get_autocommit() gives 0 inside a transaction, hence the negation. The handle is
        // tested first because the call needs an open connection.
        EXPECT_EQ(session.handle() && !sqlite3_get_autocommit(session.handle()), true)
            << "the session is back in its standing transaction";
        // The standing transaction is ended and the session closed before the holder is released,
        // so no connection of this test has a lock or journal left when the files are read.
        EXPECT_TRUE(session.endStanding().ok());
        session.close();
        held.reset();

        if (!r.installed()) {
            EXPECT_EQ(digest(env.file("test.db")), mainBefore);
            EXPECT_EQ(digest(env.file("st.db")), stBefore);
            EXPECT_EQ(digest(env.file("local.db")), localBefore);
        }
        // A journal left behind is more than litter: the next program to open the database could
        // take it for an interrupted transaction and roll the file back with it.
        for (const char* journal : {"test.db-journal", "st.db-journal", "local.db-journal"})
            EXPECT_FALSE(QFile::exists(env.file(journal))) << journal;
        if (c.before)
            continue; // the folder is no longer one the program can open
        // A new connection sees only what was committed to disk, not what the session may still
        // have held in memory.
        CDatabase after;
        ASSERT_TRUE(after.open(env.file("test.db")));
        EXPECT_TRUE(after.attachDefaults(env.dataDir()).ok());
        // A query that fails gives the fallback, here an empty text, which differs from "ok"; the
        // -1 in the counts below works the same way, so an unreadable table cannot pass.
        EXPECT_EQ(after.readText("pragma integrity_check;").valueOr(QString()), "ok");
        EXPECT_EQ(after.readText("pragma st.integrity_check;").valueOr(QString()), "ok");
        EXPECT_EQ(after.readText("pragma l.integrity_check;").valueOr(QString()), "ok");
        // The trigger cases and the view case must leave nothing behind, even where the rest of
        // their update was installed: a surviving trigger would go on acting on later writes to
        // the directory.
        EXPECT_EQ(after
                      .readInt("select count(*) from sqlite_master where type in "
                               "('trigger', 'view');")
                      .valueOr(-1),
                  0);
        if (r.installed()) {
            // Every note and rating of the user is back on the new data.
            EXPECT_EQ(after.readText("select filial_notes from filial_sprav where filial_id = 10;")
                          .valueOr(QString()),
                      "It's mine");
            // 9 can only come from the journal: the fixture has 3, and the plain update sets every
            // rating to 0. The next two checks look for the same 9 in both list tables.
            EXPECT_EQ(
                after.readInt("select rate from rate_sprav where filial_id = 10;").valueOr(-1), 9);
            EXPECT_EQ(
                after.readInt("select rate from st.rubrika5 where filial_id = 10;").valueOr(-1), 9);
            EXPECT_EQ(
                after.readInt("select rate from st.podrubrika51 where filial_id = 10;").valueOr(-1),
                9);
            EXPECT_EQ(after.readInt("select count(*) from l.mem_sprav;").valueOr(-1), 1);
        }
    }
}

// The same file twice: asked about, refused unless wanted again, and then
// installed again; the digest is remembered only with an installed update.
// A stop that comes after the last line, or in the work after the phases,
// is never followed by an installed update: the phase it met is named and
// nothing stays. The user's stop reaches only the update it was handed to.
TEST(UpdateFlow, AStopAfterTheLastLineIsNeverInstalled) {
    // Program asks through the static request, User cancels the stop object given to the flow, and
    // AnotherUpdate cancels an object this flow has never been given.
    enum class Who { Program, User, AnotherUpdate };
    const struct {
        const char* name;
        // false empties the rating and note journals, so nothing is left to put back once the
        // file's lines are done.
        bool journal;
        Phase stopAt; // the stop is asked for when this phase's last step ends
        // The phase whose label the message must carry.
        Phase named;
        Who who = Who::Program;
    } cases[] = {
        {"last line, empty journal", false, Phase::Structure, Phase::Structure},
        {"last line, a journal", true, Phase::Structure, Phase::Structure},
        {"last note, then the checks", true, Phase::Notes, Phase::Notes},
        {"the user's stop, last line", true, Phase::Structure, Phase::Structure, Who::User},
        {"the user's stop, last note", true, Phase::Notes, Phase::Notes, Who::User},
        {"another update's stop", true, Phase::Structure, Phase::Structure, Who::AnotherUpdate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CUpdateStop::clearProgramEnd();
        CTestEnv env;
        buildCity(env.dataDir());
        // With no ratings or notes to replay, no later row gives an occasion to notice the stop,
        // so it has to be noticed after the last line itself. local.db is opened on its own here,
        // which is why its tables are named without the "l." prefix.
        if (!c.journal) {
            CDatabase local;
            ASSERT_TRUE(local.open(env.file("local.db")));
            ASSERT_TRUE(local
                            .run(QByteArray("delete from rate_change_sprav; delete from "
                                            "notes_change_sprav;"))
                            .ok());
        }
        const QString path = writeUpdate(
            env.file("u.udb"), {"2", "insert into t values(1);", "insert into t values(2);"});
        const QByteArray mainBefore = digest(env.file("test.db"));
        const QByteArray localBefore = digest(env.file("local.db"));
        CDatabase session;
        ASSERT_TRUE(session.open(env.file("test.db")));
        EXPECT_TRUE(session.attachDefaults(env.dataDir()).ok());
        // Both are declared before the flow and so outlive it. Only mine is passed to it.
        CUpdateStop mine;
        CUpdateStop another;
        CUpdateFlow flow(session, mine);
        Phase current = Phase::Structure;
        int total = 0;
        // The step hook is told only how many steps are done, so the phase and its total are kept
        // here for it to recognise the last step.
        flow.setPhaseHook([&](Phase phase, int n) {
            current = phase;
            total = n;
        });
        flow.setStepHook([&](int done) {
            // Fires once the chosen phase has done all its steps, when no further step of that
            // phase could meet the stop.
            if (current != c.stopAt || done != total)
                return;
            if (c.who == Who::Program)
                CUpdateStop::requestProgramEnd();
            else
                (c.who == Who::User ? mine : another).cancel();
        });
        CUpdateFlow::Result r = flow.prepare(path);
        ASSERT_EQ(r.outcome, Outcome::Installed);
        r = flow.install(false);
        CUpdateStop::clearProgramEnd();
        EXPECT_TRUE(session.endStanding().ok());
        session.close();
        // The cancel on the other object must have no effect: the update installs and test.db
        // differs from its earlier digest. The checks below are for the stopped cases only.
        if (c.who == Who::AnotherUpdate) {
            EXPECT_EQ(r.outcome, Outcome::Installed) << r.message.toStdString();
            EXPECT_NE(digest(env.file("test.db")), mainBefore);
            continue;
        }
        EXPECT_EQ(r.outcome, Outcome::Stopped) << r.message.toStdString();
        // The last argument is true only for the user's own stop, so the message has to tell it
        // from the program's end.
        EXPECT_EQ(r.message,
                  CUpdateTexts::stopped(CUpdateRunner::label(c.named), 0, c.who == Who::User));
        EXPECT_EQ(digest(env.file("test.db")), mainBefore);
        EXPECT_EQ(digest(env.file("local.db")), localBefore);
    }
}

// Four flows run one after another on a single session. The rows in t tell what really ran: 1
// after the first install, still 1 after the question, 2 after the repeat that was wanted.
TEST(UpdateFlow, TheSameFileTwiceIsAskedAbout) {
    CTestEnv env;
    buildCity(env.dataDir());
    const QString path = writeUpdate(env.file("u.udb"), {"1", "insert into t values(1);"});
    CDatabase session;
    ASSERT_TRUE(session.open(env.file("test.db")));
    EXPECT_TRUE(session.attachDefaults(env.dataDir()).ok());
    const QString rowsBefore = userRows(session);
    {
        CUpdateFlow flow(session);
        ASSERT_EQ(flow.prepare(path).outcome, Outcome::Installed);
        ASSERT_EQ(flow.install(false).outcome, Outcome::Installed);
    }
    // The journal is applied to the new data but not used up: the user's rows read the same after
    // the install, ready for the next update.
    EXPECT_EQ(userRows(session), rowsBefore);
    {
        CUpdateFlow flow(session);
        // A new flow object recognises the file, so the memory of it does not live in the flow
        // that installed it.
        const CUpdateFlow::Result r = flow.prepare(path);
        EXPECT_EQ(r.outcome, Outcome::AlreadyInstalled);
        EXPECT_EQ(r.message, "Это обновление уже установлено. Установить ещё раз?");
    }
    EXPECT_EQ(session.readInt("select count(*) from t;").valueOr(-1), 1);
    {
        CUpdateFlow flow(session);
        EXPECT_EQ(flow.prepare(path).outcome, Outcome::AlreadyInstalled);
        // true says that the repeat is wanted; without it the file would be refused as already
        // installed.
        EXPECT_EQ(flow.install(true).outcome, Outcome::Installed);
    }
    EXPECT_EQ(session.readInt("select count(*) from t;").valueOr(-1), 2);
    // Another file is another update.
    const QString other = writeUpdate(env.file("v.udb"), {"1", "insert into t values(5);"});
    // Only prepare() is called: a file with other content passes without the question, and nothing
    // more is installed.
    CUpdateFlow flow(session);
    EXPECT_EQ(flow.prepare(other).outcome, Outcome::Installed);
}

// The bounds of an update hold only on its own connection: afterwards the
// session's functions are SQLite's own, unbounded.
TEST(UpdateFlow, TheSessionKeepsSqlitesOwnFunctions) {
    CTestEnv env;
    buildCity(env.dataDir());
    const QString path = writeUpdate(env.file("u.udb"), {"1", "insert into t values(1);"});
    CDatabase session;
    ASSERT_TRUE(session.open(env.file("test.db")));
    EXPECT_TRUE(session.attachDefaults(env.dataDir()).ok());
    CUpdateFlow flow(session);
    ASSERT_EQ(flow.prepare(path).outcome, Outcome::Installed);
    ASSERT_EQ(flow.install(false).outcome, Outcome::Installed);
    // 'ab' does not occur in a run of 'a', so the answer is 0, while a refused statement would
    // give -1.
    EXPECT_EQ(session.readInt("select instr(printf('%.*c', 40000000, 'a'), 'ab');").valueOr(-1), 0);
    EXPECT_EQ(session.readInt("select 'Ёлка' like 'Ёл%';").valueOr(-1), 1);
    // Needs a single value of 40,000,000 bytes; a value limit left behind below that would make
    // the read fail and give -1.
    EXPECT_EQ(session.readInt("select length(zeroblob(40000000));").valueOr(-1), 40000000);
}
