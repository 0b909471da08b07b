// The whole database update, one input being one update file, run on a fresh
// copy of a small city as the settings dialog and zorvik-update run it: the
// file's statements, the user's ratings and notes applied again, one commit.
// Whatever the file holds, the user's favourites, history and journal stay
// as they were, every file passes integrity_check, and an update that is not
// installed leaves all three files byte for byte as they were.

#include "FixtureCity.h"
#include "FuzzCheck.h"
#include "data/Database.h"
#include "update/UpdateFlow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

using namespace std::chrono_literals;

const QStringList kFiles = {QStringLiteral("test.db"), QStringLiteral("st.db"),
                            QStringLiteral("local.db")};

// The city every input starts from: a few filials in rubrics, favourites,
// history, and the user's ratings and notes the update must apply again.
struct Pristine {
    QTemporaryDir dir;
    QHash<QString, QByteArray> bytes;

    Pristine() {
        {
            CFixtureCity city(dir.path());
            city.main(QStringLiteral("begin;"));
            city.st(QStringLiteral("begin;"));
            city.street(1, QStringLiteral("Садовая"));
            city.metro(2, QStringLiteral("Сенная площадь"));
            for (int id : {10, 11, 12})
                city.filial({.id = id,
                             .name = QStringLiteral("Филиал %1").arg(id),
                             .streetId = 1,
                             .metroId = 2,
                             .house = QStringLiteral("7"),
                             .notes = QStringLiteral("старая")});
            city.phone(10, std::nullopt, QStringLiteral("3101010"));
            city.rubric(5, QStringLiteral("Аптеки")).rubric(6, QStringLiteral("Банки"));
            city.subrubric(51, 5, QStringLiteral("Круглосуточные"));
            city.subrubric(52, 5, QStringLiteral("Ригла"), true);
            city.inRubric(5, 10, 3).inRubric(5, 12, 4).inRubric(6, 11, 1);
            city.inSubrubric(51, 10, 3).inSubrubric(52, 12, 4);
            city.keyword(1, QStringLiteral("аптека"));
            city.filialKeyword(10, 1);
            city.version(3);
            city.main(QStringLiteral("commit;"));
            city.st(QStringLiteral("commit;"));
            city.local(QStringLiteral(
                "insert into mem_sprav values(10, 1, 0), (12, 2, 1);"
                "insert into last_sprav values(11, 0, 1);"
                "insert into rate_change_sprav values(10, 9, 5), (11, 2, 6), (99, 1, 5);"
                "insert into notes_change_sprav values(10, 'моя заметка'), (12, 'it''s');"));
        }
        for (const QString& f : kFiles)
            bytes.insert(f, read(dir.filePath(f)));
    }

    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
};

QString integrity(const QString& path) {
    sqlite3* db = nullptr;
    QString result = QStringLiteral("(not opened)");
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        result.clear();
        sqlite3_exec(
            db, "pragma integrity_check;",
            [](void* out, int, char** argv, char**) {
                *static_cast<QString*>(out) += QString::fromUtf8(argv[0] ? argv[0] : "NULL");
                return 0;
            },
            &result, nullptr);
    }
    sqlite3_close(db);
    return result;
}

// The user's own rows in local.db: favourites, history and the journal of
// ratings and notes. An installed update may add its digest beside them,
// nothing else.
QString userRows(const QString& path) {
    sqlite3* db = nullptr;
    QString result = QStringLiteral("(not opened)");
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        result.clear();
        for (const char* sql :
             {"select * from mem_sprav order by 1;", "select * from last_sprav order by 1;",
              "select * from notes_change_sprav order by rowid;",
              "select * from rate_change_sprav order by rowid;"}) {
            const int rc = sqlite3_exec(
                db, sql,
                [](void* out, int argc, char** argv, char**) {
                    for (int i = 0; i < argc; ++i)
                        *static_cast<QString*>(out) +=
                            QString::fromUtf8(argv[i] ? argv[i] : "NULL") + QLatin1Char('|');
                    *static_cast<QString*>(out) += QLatin1Char('\n');
                    return 0;
                },
                &result, nullptr);
            if (rc != SQLITE_OK)
                result += QStringLiteral("(failed: %1)\n").arg(QString::fromUtf8(sql));
        }
    }
    sqlite3_close(db);
    return result;
}

// The update as the tool runs it (asked again, it installs again); true
// when it was installed.
bool runUpdate(const QString& dataDir, const QString& updatePath) {
    CDatabase db;
    FUZZ_CHECK(db.open(QDir(dataDir).filePath(QStringLiteral("test.db"))), dataDir);
    const CDbStatus attached = db.attachDefaults(dataDir);
    FUZZ_CHECK(attached.ok(), attached.message);
    CUpdateFlow flow(db);
    // A statement that runs long is stopped as a slow device would stop it,
    // well inside libFuzzer's time limit.
    flow.setStepTimeLimit(250ms);
    CUpdateFlow::Result result = flow.prepare(updatePath);
    bool installed = false;
    if (result.outcome == CUpdateFlow::Outcome::Installed ||
        result.outcome == CUpdateFlow::Outcome::AlreadyInstalled)
        installed = flow.install(true).installed();
    // The flow has committed or rolled back what it did: the standing
    // transaction's end has nothing left to lose.
    (void)db.endStanding();
    db.close();
    return installed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Pristine pristine;
    static QTemporaryDir work;
    static const QString pristineRows = userRows(pristine.dir.filePath(QStringLiteral("local.db")));
    QDir dir(work.path());
    for (const QString& f : dir.entryList(QDir::Files))
        dir.remove(f);
    for (const QString& f : kFiles)
        FUZZ_CHECK(QFile::copy(pristine.dir.filePath(f), dir.filePath(f)), f);
    const QString update = dir.filePath(QStringLiteral("input.udb"));
    {
        QFile f(update);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly), update);
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    const bool installed = runUpdate(dir.path(), update);

    for (const QString& f : kFiles) {
        const QString check = integrity(dir.filePath(f));
        FUZZ_CHECK(check == QStringLiteral("ok"), f + QStringLiteral(": ") + check);
    }
    FUZZ_CHECK(userRows(dir.filePath(QStringLiteral("local.db"))) == pristineRows,
               QStringLiteral("the user's rows in local.db changed"));
    if (!installed)
        for (const QString& f :
             {QStringLiteral("test.db"), QStringLiteral("st.db"), QStringLiteral("local.db")})
            FUZZ_CHECK(Pristine::read(dir.filePath(f)) == pristine.bytes.value(f),
                       f + QStringLiteral(" changed by an update that was not installed"));
    return 0;
}
