// zorvik-import into a folder that already holds a directory: the user's
// favourites, history, notes and ratings come over to the new one; what
// cannot come over is refused rather than dropped; the folder is refused
// while Zorvik has it open; and a kill at every stage of the replacement
// leaves a folder that opens wholly old or wholly new.

#include "TestEnv.h"
#include "ToolOutcome.h"
#include "data/Database.h"
#include "data/DirectorySwitch.h"
#include "data/LocalEdits.h"
#include "listing/Favourites.h"
#include "platform/InstanceName.h"
#include "platform/SettingsStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Outcome = CToolOutcome;

Outcome import(const QString& dir, const char* extract, const QStringList& more = {},
               int killAt = 0) {
    QProcess p;
    if (killAt) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZORVIK_IMPORT_KILL_AT"), QString::number(killAt));
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(ZORVIK_IMPORT_BIN), QStringList{QStringLiteral("--out"), dir} + more +
                                                   QStringList{QString::fromUtf8(extract)});
    return finishTool(p);
}

// A fingerprint of what the program reads from a folder, opened as the
// program opens it: every row of test.db and st.db, and the ids of
// local.db's rows.
QByteArray fingerprint(const QString& dir) {
    CDatabase db;
    if (!db.open(QDir(dir).filePath(QStringLiteral("test.db"))) || !db.attachDefaults(dir).ok())
        return "cannot open: " + db.lastError().toUtf8();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const char* schema : {"main", "st", "l"}) {
        QStringList tables;
        EXPECT_TRUE(db.read(QByteArray("select name from ") + schema +
                                ".sqlite_master where type = 'table' order by name;",
                            [&](const CDbRow& r) { tables << r.text(0); })
                        .ok());
        for (const QString& t : tables)
            EXPECT_TRUE(db.read(QStringLiteral("select * from %1.\"%2\" order by 1;")
                                    .arg(QLatin1String(schema), t)
                                    .toUtf8(),
                                [&](const CDbRow& r) {
                                    for (int i = 0; i < r.count(); ++i)
                                        hash.addData(r.text(i).toUtf8() + '|');
                                })
                            .ok());
    }
    return hash.result().toHex();
}

void copyDirectory(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const char* name : {"test.db", "st.db", "local.db"}) {
        QFile::remove(QDir(to).filePath(QLatin1String(name)));
        ASSERT_TRUE(QFile::copy(QDir(from).filePath(QLatin1String(name)),
                                QDir(to).filePath(QLatin1String(name))));
    }
}

QStringList leftovers(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral(".zorvik-*")},
                               QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(Reimport, TheUsersFavouritesHistoryNotesAndRatingsComeOver) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("city"));
    ASSERT_EQ(import(dir, ZORVIK_IMPORT_FIXTURE).exitCode, 0);
    int filial = -1;
    int other = -1;
    int rubric = -1;
    {
        CDatabase db;
        ASSERT_TRUE(db.open(QDir(dir).filePath(QStringLiteral("test.db"))));
        ASSERT_TRUE(db.attachDefaults(dir).ok());
        rubric = db.readInt("select rubrika_id from rate_sprav group by rubrika_id having "
                            "count(*) >= 2 order by 1 limit 1;")
                     .valueOr(-1);
        const QByteArray in = CDatabase::format(" from rate_sprav where rubrika_id = %d;", rubric);
        filial = db.readInt("select min(filial_id)" + in).valueOr(-1);
        other = db.readInt("select max(filial_id)" + in).valueOr(-1);
        ASSERT_GT(rubric, 0);
        ASSERT_NE(filial, other);
        ASSERT_TRUE(CFavourites::addFromGrid(db, filial, 0).ok());
        ASSERT_TRUE(CFavourites::recordViewed(db, filial, 0).ok());
        CLocalEdits edits(db);
        edits.saveNote(filial, QStringLiteral("Звонить после 10"));
        edits.saveRatings(filial, {{rubric, 4, {}}}, {});
        ASSERT_TRUE(edits.commit().ok());
        // Rows whose filial or rubric the new directory does not have.
        ASSERT_TRUE(db.run(QByteArray("insert into l.mem_sprav values (9999, 50, 0); insert into "
                                      "l.rate_change_sprav values (9999, 3, 1); commit; begin;"))
                        .ok());
        // The user's rows follow the objects the filials came from, not
        // the numbers: the old directory's two filials swap their objects,
        // so the rows belong with the other one now.
        const QString a =
            db.readText(CDatabase::format("select source from filial_source where filial_id = %d;",
                                          filial))
                .valueOr(QString());
        const QString b =
            db.readText(CDatabase::format("select source from filial_source where filial_id = %d;",
                                          other))
                .valueOr(QString());
        ASSERT_TRUE(db.run(QStringLiteral("update filial_source set source = '%1' where filial_id "
                                          "= %2; update filial_source set source = '%3' where "
                                          "filial_id = %4; commit; begin;")
                               .arg(b)
                               .arg(filial)
                               .arg(a)
                               .arg(other)
                               .toUtf8())
                        .ok());
        filial = other;
    }
    const Outcome o = import(dir, ZORVIK_IMPORT_FIXTURE);
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral("1 favourites, 1 history entries, 1 notes, 1 "
                                              "ratings; not carried (their filial or rubric is "
                                              "gone): 2")))
        << o.out.toStdString();
    CDatabase db;
    ASSERT_TRUE(db.open(QDir(dir).filePath(QStringLiteral("test.db"))));
    ASSERT_TRUE(db.attachDefaults(dir).ok());
    EXPECT_EQ(db.readText(CDatabase::format("select filial_notes from filial_sprav where "
                                            "filial_id = %d;",
                                            filial))
                  .valueOr(QString()),
              QStringLiteral("Звонить после 10"));
    EXPECT_EQ(db.readInt(CDatabase::format("select rate from rate_sprav where filial_id = %d "
                                           "and rubrika_id = %d;",
                                           filial, rubric))
                  .valueOr(-1),
              4);
    EXPECT_EQ(db.readInt(CDatabase::format("select rate from st.rubrika%d where filial_id = %d;",
                                           rubric, filial))
                  .valueOr(-1),
              4);
    for (const char* table : {"mem_sprav", "last_sprav", "notes_change_sprav", "rate_change_sprav"})
        EXPECT_EQ(db.readText(CDatabase::format("select group_concat(filial_id) from l.%s;", table))
                      .valueOr(QString()),
                  QString::number(filial))
            << table;
    EXPECT_TRUE(leftovers(dir).isEmpty()) << leftovers(dir).join(' ').toStdString();
}

// What cannot be carried is refused, and nothing is replaced; a folder the
// program has open is refused too.
TEST(Reimport, RefusesWhatItCannotCarryAndAFolderInUse) {
    // The program's settings, and so its single-instance name, are the
    // test's own.
    const CTestEnv settings;
    QTemporaryDir tmp;
    const QString pristine = tmp.filePath(QStringLiteral("pristine"));
    ASSERT_EQ(import(pristine, ZORVIK_IMPORT_FIXTURE).exitCode, 0);
    const QString dir = tmp.filePath(QStringLiteral("city"));
    const auto sql = [&](const char* file, const char* statements) {
        CDatabase db;
        ASSERT_TRUE(db.open(QDir(dir).filePath(QLatin1String(file))));
        ASSERT_TRUE(db.run(QByteArray(statements)).ok()) << db.lastError().toStdString();
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        QStringList options;
        int exitCode;
        const char* says;
        bool replaced;
    };
    // The program itself, on the folder, offscreen; it has the folder once
    // its single-instance name answers.
    QProcess program;
    const auto startProgram = [&] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ZORVIK_BINARY), {QStringLiteral("--data-dir"), dir});
        ASSERT_TRUE(program.waitForStarted(10000));
        const QString name =
            CInstanceName::server(CInstanceName::key(CSettingsStore::defaultFile(), dir));
        for (int i = 0; i < 300; ++i) {
            QLocalSocket probe;
            probe.connectToServer(name);
            if (probe.waitForConnected(100))
                return;
            ASSERT_FALSE(program.waitForFinished(100))
                << program.readAllStandardError().toStdString();
        }
        FAIL() << "the program never took its name";
    };
    const auto stopProgram = [&] {
        if (program.state() == QProcess::NotRunning)
            return;
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(10000));
    };
    const Case cases[] = {
        {"the program has the folder open", startProgram, {}, 6, "is open in Zorvik", false},
        {"a favourite beside a directory zorvik-import did not make",
         [&] {
             stopProgram();
             sql("test.db", "drop table filial_source;");
             sql("local.db", "insert into mem_sprav values (1, 1, 0);");
         },
         {},
         7,
         "--replace-local",
         false},
        {"a local.db that is no database",
         [&] { sql("test.db", "drop table filial_source;"); },
         {},
         7,
         "cannot be read",
         false},
        {"the same, told to replace it", [] {}, {QStringLiteral("--replace-local")}, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        copyDirectory(pristine, dir);
        if (QByteArray(c.what).startsWith("a local.db that")) {
            QFile f(QDir(dir).filePath(QStringLiteral("local.db")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'z'));
        }
        c.make();
        const QByteArray before = fingerprint(dir);
        QFile local(QDir(dir).filePath(QStringLiteral("local.db")));
        const Outcome o = import(dir, ZORVIK_IMPORT_FIXTURE, c.options);
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.says))) << o.err.toStdString();
        if (!c.replaced)
            EXPECT_EQ(fingerprint(dir), before);
        else
            EXPECT_EQ(fingerprint(dir), fingerprint(pristine));
        EXPECT_TRUE(leftovers(dir).isEmpty()) << leftovers(dir).join(' ').toStdString();
    }
}

// The import is killed after each stage of putting the new files in place:
// before the marker, with the marker, after each of the three renames. The
// folder then opens as the old directory or the new one, never a new st.db
// beside the old test.db; the next import cleans what was left.
TEST(Reimport, AKillAtAnyStageLeavesTheOldDirectoryOrTheNew) {
    QTemporaryDir tmp;
    const QString oldDir = tmp.filePath(QStringLiteral("old"));
    const QString newDir = tmp.filePath(QStringLiteral("new"));
    ASSERT_EQ(import(oldDir, ZORVIK_IMPORT_FIXTURE).exitCode, 0);
    ASSERT_EQ(import(newDir, ZORVIK_TOWN_FIXTURE).exitCode, 0);
    const QByteArray oldPrint = fingerprint(oldDir);
    const QByteArray newPrint = fingerprint(newDir);
    ASSERT_NE(oldPrint, newPrint);
    const QString dir = tmp.filePath(QStringLiteral("city"));
    for (int stage = 1; stage <= 5; ++stage) {
        SCOPED_TRACE(stage);
        copyDirectory(oldDir, dir);
        const Outcome killed = import(dir, ZORVIK_TOWN_FIXTURE, {}, stage);
        EXPECT_EQ(killed.exitCode, -1) << killed.err.toStdString();
        EXPECT_FALSE(leftovers(dir).isEmpty());
        // Before the marker nothing was decided; from the marker on, whoever
        // opens the folder finishes the switch.
        EXPECT_EQ(fingerprint(dir), stage == 1 ? oldPrint : newPrint);
        EXPECT_EQ(QFile::exists(QDir(dir).filePath(QLatin1String(CDirectorySwitch::kMarker))),
                  false);
        ASSERT_EQ(import(dir, ZORVIK_TOWN_FIXTURE).exitCode, 0);
        EXPECT_EQ(fingerprint(dir), newPrint);
        EXPECT_TRUE(leftovers(dir).isEmpty()) << leftovers(dir).join(' ').toStdString();
    }
    // A marker that names no folder of ours cannot be finished: the folder
    // is not opened at all rather than opened half replaced.
    QFile marker(QDir(dir).filePath(QLatin1String(CDirectorySwitch::kMarker)));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("../elsewhere\n");
    marker.close();
    QProcess query;
    query.start(QStringLiteral(ZORVIK_QUERY_BIN),
                {QStringLiteral("--data-dir"), dir, QStringLiteral("--name"), QStringLiteral("а")});
    ASSERT_TRUE(query.waitForFinished(60000));
    EXPECT_EQ(query.exitCode(), 3);
    EXPECT_TRUE(query.readAllStandardError().contains("names no folder of a new directory"));
}
