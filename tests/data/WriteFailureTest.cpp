#include "FixtureCity.h"
#include "TestEnv.h"
#include "UpdateFiles.h"
#include "data/Database.h"
#include "data/LocalEdits.h"
#include "listing/Favourites.h"
#include "update/UpdateRunner.h"

#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

// Writes while another program holds the files: nothing is reported done
// that did not reach the disk, nothing is half-written, and the session
// goes on working once the other program lets go.

namespace {

// Another program's connection on one file: a reader that keeps its
// transaction open (the sqlite3 shell after "BEGIN; SELECT ..."), or a
// writer in the middle of its own transaction.
class COtherProgram {
public:
    enum Kind { Reader, Writer };

    COtherProgram(const QString& file, Kind kind) {
        sqlite3_open(file.toUtf8().constData(), &m_db);
        sqlite3_exec(m_db,
                     kind == Reader ? "begin; select count(*) from sqlite_master;"
                                    : "begin immediate;",
                     nullptr, nullptr, nullptr);
    }
    ~COtherProgram() {
        release();
        sqlite3_close(m_db);
    }
    void release() { sqlite3_exec(m_db, "rollback;", nullptr, nullptr, nullptr); }

private:
    sqlite3* m_db = nullptr;
};

// What any other program sees: only what was committed.
int committed(const QString& dir, const char* sql) {
    CDatabase db;
    if (!db.open(dir + QStringLiteral("/test.db")))
        return -2;
    EXPECT_TRUE(db.attachDefaults(dir).ok());
    return db.readInt(QByteArray(sql)).valueOr(-1);
}

void buildCity(const QString& dir) {
    CFixtureCity city(dir);
    city.filial({.id = 1, .name = "А", .notes = "старая"});
    city.filial({.id = 2, .name = "Б"});
    city.rubric(10, "Аптеки").inRubric(10, 1, 2);
    city.version(3);
    city.main("create table t(x integer);");
    city.local("insert into mem_sprav values(2, 1, 0);");
    city.local("insert into last_sprav values(2, 0, 1);");
    city.local("insert into rate_change_sprav values(1, 7, 10);");
}

// The stored state every failed write must leave as it was.
struct Snapshot {
    int journalRates, journalNotes, favourites, history, rate, ver, markers;
    QString note;

    static Snapshot of(const QString& dir) {
        CDatabase db;
        EXPECT_TRUE(db.open(dir + QStringLiteral("/test.db")));
        EXPECT_TRUE(db.attachDefaults(dir).ok());
        const auto n = [&](const char* sql) { return db.readInt(QByteArray(sql)).valueOr(-1); };
        return {n("select count(*) from l.rate_change_sprav;"),
                n("select count(*) from l.notes_change_sprav;"),
                n("select count(*) from l.mem_sprav;"),
                n("select count(*) from l.last_sprav;"),
                n("select rate from rate_sprav where filial_id = 1;"),
                n("select ver from preferences;"),
                n("select count(*) from t;"),
                db.readText("select filial_notes from filial_sprav where filial_id = 1;")
                    .valueOr(QString())};
    }
    bool operator==(const Snapshot&) const = default;
};

CDbStatus saveCard(CDatabase& db) {
    CLocalEdits edits(db);
    edits.saveRatings(1, {{10, 9, {}}}, {});
    edits.saveNote(1, QStringLiteral("новая"));
    return edits.commit();
}

CDbStatus runUpdate(CDatabase& db, const QString& path) {
    CUpdateFile file;
    if (!file.open(path))
        return {SQLITE_CANTOPEN, {}};
    const CUpdateRunner::CountLine count = CUpdateRunner::readCount(file);
    CUpdateRunner runner(db);
    const CUpdateRunner::StructureResult structure = runner.runStructure(file, count.count);
    if (!structure.refused.ok())
        return structure.refused;
    if (CDbStatus s = runner.replayRatings(); !s.ok())
        return s;
    if (CDbStatus s = runner.replayNotes(); !s.ok())
        return s;
    return runner.finish();
}

// A session on a fresh city, as the program holds it.
class WriteFailure : public ::testing::Test {
protected:
    void SetUp() override {
        buildCity(env.dataDir());
        ASSERT_TRUE(db.open(env.file("test.db")));
        EXPECT_TRUE(db.attachDefaults(env.dataDir()).ok());
    }
    CTestEnv env;
    CDatabase db;
};

} // namespace

TEST(WriteFailures, AHeldFileStopsTheWriteWholeAndTheSessionGoesOn) {
    struct Case {
        const char* name;
        const char* heldFile;
        COtherProgram::Kind kind;
        std::function<CDbStatus(CDatabase&, const QString& dir)> write;
    };
    const auto update = [](CDatabase& db, const QString& dir) {
        return runUpdate(
            db, writeUpdate(dir + QStringLiteral("/u.udb"),
                            {"3", "insert into t values(1);", "update preferences set ver = 4;",
                             "update filial_sprav set filial_notes = 'из обновления';"}));
    };
    const Case cases[] = {
        {"card save, directory read", "test.db", COtherProgram::Reader,
         [](CDatabase& db, const QString&) { return saveCard(db); }},
        {"card save, journal read", "local.db", COtherProgram::Reader,
         [](CDatabase& db, const QString&) { return saveCard(db); }},
        {"card save, directory written", "test.db", COtherProgram::Writer,
         [](CDatabase& db, const QString&) { return saveCard(db); }},
        {"favourite added", "local.db", COtherProgram::Reader,
         [](CDatabase& db, const QString&) { return CFavourites::addFromCard(db, 1, 0); }},
        {"favourite removed", "local.db", COtherProgram::Writer,
         [](CDatabase& db, const QString&) { return CFavourites::remove(db, 2); }},
        {"history", "local.db", COtherProgram::Reader,
         [](CDatabase& db, const QString&) { return CFavourites::recordViewed(db, 1, 0); }},
        {"update, directory read", "test.db", COtherProgram::Reader, update},
        {"update, directory written", "test.db", COtherProgram::Writer, update},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestEnv env;
        buildCity(env.dataDir());
        const Snapshot before = Snapshot::of(env.dataDir());
        CDatabase db;
        ASSERT_TRUE(db.open(env.file("test.db")));
        EXPECT_TRUE(db.attachDefaults(env.dataDir()).ok());
        // The busy timeout has its own test; here the lock outlasts any wait.
        sqlite3_busy_timeout(db.handle(), 20);
        {
            COtherProgram other(env.file(c.heldFile), c.kind);
            const CDbStatus failed = c.write(db, env.dataDir());
            EXPECT_FALSE(failed.ok());
            EXPECT_TRUE(failed.busy()) << failed.code << " " << failed.message.toStdString();
            EXPECT_EQ(failed.cause(), QStringLiteral("база данных занята другой программой"));
            // Still in a standing transaction, and nothing of the write in it.
            EXPECT_EQ(sqlite3_get_autocommit(db.handle()), 0);
            EXPECT_EQ(db.readInt("select count(*) from l.notes_change_sprav;").valueOr(-1), 0);
            EXPECT_EQ(db.readInt("select count(*) from t;").valueOr(-1), 0);
        }
        EXPECT_TRUE(Snapshot::of(env.dataDir()) == before);

        // The other program is gone: the same write now reaches the disk.
        const CDbStatus done = c.write(db, env.dataDir());
        EXPECT_TRUE(done.ok()) << done.message.toStdString();
        EXPECT_FALSE(Snapshot::of(env.dataDir()) == before);
    }
}

TEST_F(WriteFailure, AFailedSaveWritesNeitherTheJournalNorTheDirectory) {
    // The directory's half fails on its own: the journal's half must go too.
    EXPECT_TRUE(db.run(QByteArray("drop table filial_sprav;")).ok());
    ASSERT_TRUE(db.commit().ok());
    CLocalEdits edits(db);
    edits.saveNote(1, QStringLiteral("новая"));
    EXPECT_FALSE(edits.commit().ok());
    EXPECT_EQ(db.readInt("select count(*) from l.notes_change_sprav;").valueOr(-1), 0);
    EXPECT_EQ(committed(env.dataDir(), "select count(*) from l.notes_change_sprav;"), 0);
    // A rubric without its list table is no failure: the list copy is optional.
    EXPECT_TRUE(db.run(QByteArray("drop table st.rubrika10;")).ok());
    ASSERT_TRUE(db.commit().ok());
    CLocalEdits ratings(db);
    ratings.saveRatings(1, {{10, 4, {}}}, {});
    EXPECT_TRUE(ratings.commit().ok());
    EXPECT_EQ(committed(env.dataDir(), "select rate from rate_sprav where filial_id = 1;"), 4);
}

// A short read by another program ends within the busy timeout: the write
// waits for it instead of failing.
TEST_F(WriteFailure, AShortReadElsewhereOnlyDelaysTheCommit) {
    auto other = std::make_unique<COtherProgram>(env.file("test.db"), COtherProgram::Reader);
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other->release();
    });
    const CDbStatus saved = saveCard(db);
    reader.join();
    EXPECT_TRUE(saved.ok()) << saved.message.toStdString();
    EXPECT_EQ(committed(env.dataDir(), "select rate from rate_sprav where filial_id = 1;"), 9);
}

// A read the write depends on fails while the writes themselves would go
// through (every SELECT refused): a filial already in the favourites, the
// history or the journal must not be added a second time on the strength of
// a "no row" that was really a failure.
TEST_F(WriteFailure, AFailedReadNeverAddsARowTwice) {
    EXPECT_TRUE(db.run(QByteArray("insert into l.notes_change_sprav values(1, 'моя');")).ok());
    ASSERT_TRUE(db.commit().ok());
    const Snapshot before = Snapshot::of(env.dataDir());
    const struct {
        const char* name;
        std::function<CDbStatus()> write;
    } cases[] = {
        {"favourite", [&] { return CFavourites::addFromGrid(db, 2, 0); }},
        {"history", [&] { return CFavourites::recordViewed(db, 2, 0); }},
        {"rating",
         [&] {
             CLocalEdits edits(db);
             edits.saveRatings(1, {{10, 7, {}}}, {});
             return edits.commit();
         }},
        {"note",
         [&] {
             CLocalEdits edits(db);
             edits.saveNote(1, QStringLiteral("моя"));
             return edits.commit();
         }},
    };
    sqlite3_set_authorizer(
        db.handle(),
        [](void*, int action, const char*, const char*, const char*, const char*) {
            return action == SQLITE_SELECT ? SQLITE_DENY : SQLITE_OK;
        },
        nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.write().ok());
    }
    sqlite3_set_authorizer(db.handle(), nullptr, nullptr);
    EXPECT_TRUE(Snapshot::of(env.dataDir()) == before);
    for (const auto& c : cases)
        EXPECT_TRUE(c.write().ok()) << c.name;
    for (const char* sql : {"select count(*) from l.mem_sprav where filial_id = 2;",
                            "select count(*) from l.last_sprav where filial_id = 2;",
                            "select count(*) from l.rate_change_sprav where filial_id = 1;",
                            "select count(*) from l.notes_change_sprav where filial_id = 1;"})
        EXPECT_EQ(committed(env.dataDir(), sql), 1) << sql;
}

TEST(WriteFailures, CausesInTheUsersWords) {
    const struct {
        int code;
        const char* cause;
    } cases[] = {
        {SQLITE_BUSY, "база данных занята другой программой"},
        {SQLITE_LOCKED, "база данных занята другой программой"},
        {SQLITE_FULL, "на диске нет места"},
        {SQLITE_READONLY, "файл базы данных открыт только для чтения"},
        {SQLITE_IOERR_WRITE, "диск отказал в записи"},
    };
    for (const auto& c : cases) {
        const CDbStatus s{c.code, {}};
        EXPECT_TRUE(s.refused()) << c.code;
        EXPECT_EQ(s.cause(), QString::fromUtf8(c.cause)) << c.code;
    }
    // A wrong statement is not a refusal of the files.
    EXPECT_FALSE((CDbStatus{SQLITE_ERROR, {}}).refused());
    EXPECT_FALSE((CDbStatus{SQLITE_CONSTRAINT, {}}).refused());
}
