#include "update/UpdateFlow.h"

#include "data/ConnectionHardening.h"
#include "data/Database.h"
#include "data/DirectoryCheck.h"
#include "data/Statement.h"
#include "update/UpdateStop.h"
#include "update/UpdateTexts.h"

#include <QCryptographicHash>
#include <QFile>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Why a database file cannot take an update, or empty when it can. The
// path is SQLite's own, the system's bytes, whatever they hold.
QString unusableBecause(const QByteArray& path) {
    struct stat st = {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QStringLiteral("не является обычным файлом");
    if (::access(path.constData(), R_OK | W_OK) != 0)
        return QStringLiteral("недоступен для чтения и записи");
    // The journal is written beside the file.
    const int slash = path.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? path.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("лежит в папке, недоступной для записи");
    if (st.st_size == 0)
        return {}; // an empty file is an empty database
    static const char kHeader[16] = "SQLite format 3";
    char header[16] = {};
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const bool read = fd >= 0 && ::read(fd, header, sizeof header) == ssize_t(sizeof header);
    if (fd >= 0)
        ::close(fd);
    if (!read || std::memcmp(header, kHeader, sizeof header) != 0)
        return QStringLiteral("не является базой данных SQLite");
    return {};
}

QByteArray digestOf(QFile& file) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.seek(0) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

// While the update runs, every wait for another program's lock ends at a
// stop request, the dialog's stop included.
class CStopWaits {
public:
    explicit CStopWaits(const CUpdateStop& stop)
        : m_before(CBusyWait::stopCheck()), m_beforeContext(CBusyWait::stopContext()) {
        CBusyWait::setStopCheck(&requested, &stop);
    }
    ~CStopWaits() { CBusyWait::setStopCheck(m_before, m_beforeContext); }
    CStopWaits(const CStopWaits&) = delete;
    CStopWaits& operator=(const CStopWaits&) = delete;

private:
    static bool requested(const void* stop) noexcept {
        return static_cast<const CUpdateStop*>(stop)->requested();
    }

    CBusyWait::StopCheck m_before;
    const void* m_beforeContext;
};

QList<QPair<int, QString>> named(const CUpdateRunner::StructureResult& s) {
    QList<QPair<int, QString>> out;
    for (const CUpdateRunner::FailedLine& f : s.failedLines)
        out.append({f.line, f.cause});
    return out;
}

} // namespace

CUpdateFlow::CUpdateFlow(CDatabase& session, const CUpdateStop& stop)
    : m_session(session), m_stop(stop), m_runner(m_db, stop) {
    m_runner.setBoundFunctions(true);
    m_file.setStop(stop);
}

CUpdateFlow::Result CUpdateFlow::fail(Outcome outcome, const QString& message, Phase phase) {
    Result r;
    r.outcome = outcome;
    r.message = message;
    r.phase = phase;
    return r;
}

QString CUpdateFlow::checkFiles() const {
    static const struct {
        const char* schema;
        const char* name;
    } kFiles[] = {{"main", "test.db"}, {"st", "st.db"}, {"l", "local.db"}};
    for (const auto& f : kFiles) {
        const char* path =
            m_session.handle() ? sqlite3_db_filename(m_session.handle(), f.schema) : nullptr;
        if (!path || !*path)
            return CUpdateTexts::unusable(QString::fromLatin1(f.name),
                                          QStringLiteral("не удалось открыть"));
        const QString why = unusableBecause(QByteArray(path));
        if (!why.isEmpty())
            return CUpdateTexts::unusable(QFile::decodeName(path), why);
    }
    return {};
}

CDbStatus CUpdateFlow::wasInstalled(CDatabase& db, bool& installed) {
    installed = false;
    int tables = -1;
    if (CDbStatus s =
            db.read(CDatabase::format("select count(*) from l.sqlite_master where name = '%s';",
                                      kInstalledTable),
                    [&](const CDbRow& row) { tables = row.toInt(0); });
        !s.ok())
        return s;
    if (tables <= 0)
        return {};
    CStatement query(db, QByteArray("select count(*) from l.") + kInstalledTable +
                             " where digest = ?;");
    query.bind(1, QString::fromLatin1(m_digest));
    if (!query.step())
        return query.failed() ? query.status() : CDbStatus{SQLITE_ERROR, QString()};
    installed = query.toInt(0) > 0;
    return {};
}

CDbStatus CUpdateFlow::remember() {
    if (CDbStatus s =
            m_db.run(CDatabase::format("create table if not exists l.%s(digest text primary key, "
                                       "installed text);",
                                       kInstalledTable));
        !s.ok())
        return s;
    CStatement insert(m_db, QByteArray("insert or replace into l.") + kInstalledTable +
                                " values(?, datetime('now'));");
    insert.bind(1, QString::fromLatin1(m_digest));
    if (!insert.run())
        return insert.status();
    return {};
}

CUpdateFlow::Result CUpdateFlow::prepare(const QString& path) {
    m_path = path;
    if (!m_file.open(path))
        return fail(Outcome::CannotOpen, m_file.errorText());
    const CUpdateRunner::CountLine count = CUpdateRunner::readCount(m_file);
    if (!count.error.isEmpty())
        return fail(Outcome::CannotOpen, count.error);
    if (!count.valid) {
        m_file.close();
        return fail(Outcome::Damaged, CUpdateTexts::damaged(path));
    }
    m_count = count.count;
    {
        // A download cut short, or a count that is not the file's, is found
        // before anything runs.
        CUpdateFile scan;
        if (!scan.open(path))
            return fail(Outcome::CannotOpen, scan.errorText());
        const CUpdateRunner::CountLine again = CUpdateRunner::readCount(scan);
        const CUpdateRunner::LineCount lines = CUpdateRunner::countStatementLines(scan, m_count);
        if (!lines.error.isEmpty())
            return fail(Outcome::CannotOpen, lines.error);
        if (m_stop.requested())
            return fail(Outcome::Stopped, m_runner.stoppedText(Phase::Structure));
        if (again.count != m_count || lines.statements != m_count) {
            m_file.close();
            return fail(Outcome::Damaged, CUpdateTexts::damaged(path));
        }
    }
    if (const QString why = checkFiles(); !why.isEmpty())
        return fail(Outcome::Unusable, why);
    // The file is read once more for its digest; the reading position of
    // the statements is kept.
    QFile again(path);
    if (again.open(QIODevice::ReadOnly))
        m_digest = digestOf(again);
    if (m_digest.isEmpty())
        return fail(Outcome::CannotOpen, CUpdateTexts::cannotRead(path));
    bool installed = false;
    if (const CDbStatus s = wasInstalled(m_session, installed); !s.ok())
        return m_stop.requested()
                   ? fail(Outcome::Stopped, m_runner.stoppedText(Phase::Structure))
                   : fail(Outcome::NotWritten, s.busy() ? CUpdateTexts::notWritten(s)
                                                        : CUpdateTexts::journalUnreadable(s));
    if (installed)
        return fail(Outcome::AlreadyInstalled, CUpdateTexts::kAgainQuestion);
    return {};
}

CDbStatus CUpdateFlow::openUpdateConnection() {
    sqlite3* session = m_session.handle();
    const char* main = session ? sqlite3_db_filename(session, "main") : nullptr;
    const char* local = session ? sqlite3_db_filename(session, "l") : nullptr;
    const char* st = session ? sqlite3_db_filename(session, "st") : nullptr;
    if (!main || !local || !st)
        return {SQLITE_CANTOPEN, m_db.lastError()};
    if (!m_db.openNative(QByteArray(main))) {
        // Another program's lock is "busy", not a file that cannot be opened.
        const CDbStatus s = m_db.lastStatus();
        return s.busy() ? s : CDbStatus{SQLITE_CANTOPEN, m_db.lastError()};
    }
    // The files' names go to SQLite as the system's bytes, whatever they hold.
    for (const auto& [path, schema] : {std::pair{st, "st"}, std::pair{local, "l"}}) {
        sqlite3_stmt* attach = nullptr;
        const QByteArray sql = QByteArray("attach database ?1 as ") + schema + ';';
        int rc = sqlite3_prepare_v2(m_db.handle(), sql.constData(), -1, &attach, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(attach, 1, path, -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(attach) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_db.handle());
        }
        sqlite3_finalize(attach);
        if (rc != SQLITE_OK)
            return {rc, QString::fromUtf8(sqlite3_errmsg(m_db.handle()))};
    }
    return m_db.beginStanding();
}

CUpdateFlow::Result CUpdateFlow::install(bool again) {
    if (!m_file.isOpen())
        return fail(Outcome::CannotOpen, CUpdateTexts::cannotRead(m_path));
    if (m_stop.requested())
        return fail(Outcome::Stopped, CUpdateTexts::stopped(CUpdateRunner::label(Phase::Structure),
                                                            0, !CUpdateStop::programEnding()));
    const CStopWaits stopWaits(m_stop);
    // The session lets go of the files while the update has them.
    if (const CDbStatus s = m_session.commit(); !s.ok())
        return fail(Outcome::NotWritten, CUpdateTexts::notWritten(s));
    // A session that cannot end its transaction still holds the files: the
    // update connection is then refused as busy, and says so.
    (void)m_session.endStanding();
    Result r;
    if (const CDbStatus s = openUpdateConnection(); !s.ok())
        r = fail(Outcome::NotWritten, CUpdateTexts::notWritten(s));
    else
        r = run(again);
    m_file.close();
    // A wait for a lock that a stop cut short is a stop, not a busy folder.
    if (r.outcome == Outcome::NotWritten && m_stop.requested()) {
        r.outcome = Outcome::Stopped;
        r.detail.clear();
        r.message = m_runner.stoppedText(r.phase);
    }
    if (!r.installed())
        if (const CDbStatus s = completeRollback(); !s.ok()) {
            r.outcome = Outcome::NotWritten;
            r.detail = s.message;
            r.message = CUpdateTexts::notWrittenJournalLeft(s);
        }
    // Closing drops whatever the update left uncommitted.
    m_db.close();
    // The outcome is the update's; a session left without its standing
    // transaction reports that at its next write.
    (void)m_session.beginStanding();
    return r;
}

void CUpdateFlow::markStopped(Result& r, Phase phase) {
    r.outcome = Outcome::Stopped;
    r.stop = m_runner.stopped();
    r.phase = phase;
    r.message = m_runner.stoppedText(phase);
}

void CUpdateFlow::undo(Result& r, const QString& message) {
    m_db.rollback();
    r.outcome = Outcome::NotWritten;
    r.message = message;
}

bool CUpdateFlow::structureEnded(Result& r) {
    if (m_runner.stopped() != CUpdateGuard::Stop::None) {
        markStopped(r, Phase::Structure);
        return true;
    }
    if (r.structure.countMismatch) {
        // The file changed after it was checked.
        r.outcome = Outcome::Damaged;
        r.message = CUpdateTexts::damaged(m_path);
        return true;
    }
    if (r.structure.readFailed) {
        r.outcome = Outcome::CannotOpen;
        r.message = r.structure.readErrors.value(r.structure.readErrors.size() - 1);
        return true;
    }
    if (!r.structure.refused.ok()) {
        r.outcome = Outcome::NotWritten;
        r.detail = r.structure.refused.message;
        r.message = CUpdateTexts::notWritten(r.structure.refused);
        return true;
    }
    return false;
}

bool CUpdateFlow::replayEnded(Result& r) {
    for (const Phase phase : {Phase::Ratings, Phase::Notes}) {
        QList<int> rowids;
        if (const CDbStatus s = m_runner.readJournal(phase, rowids); !s.ok()) {
            m_db.rollback();
            r.outcome = Outcome::NotWritten;
            r.phase = phase;
            r.message = CUpdateTexts::journalUnreadable(s);
            return true;
        }
        if (rowids.isEmpty())
            continue;
        r.phase = phase;
        if (m_phaseHook)
            m_phaseHook(phase, static_cast<int>(rowids.size()));
        const CDbStatus s = m_runner.replay(phase, rowids);
        if (m_runner.stopped() != CUpdateGuard::Stop::None) {
            markStopped(r, phase);
            return true;
        }
        if (!s.ok()) {
            r.outcome = Outcome::NotWritten;
            r.phase = phase;
            r.detail = s.message;
            r.message = s.refused() ? CUpdateTexts::notWritten(s) : CUpdateTexts::replayFailed(s);
            return true;
        }
    }
    return false;
}

bool CUpdateFlow::checksEnded(Result& r) {
    // The checks read the whole directory: a stop or the time limit ends
    // them as it ends a phase, and counts for the last phase run.
    CUpdateGuard guard(m_db.handle(), m_runner.stepTimeLimit(), m_stop, true);
    const auto stoppedHere = [&] {
        m_runner.noteStop(guard.stop());
        m_db.rollback();
        markStopped(r, r.phase);
        return true;
    };
    const CDbStatus replayed = m_runner.verifyReplay();
    if (guard.stop() != CUpdateGuard::Stop::None)
        return stoppedHere();
    if (!replayed.ok()) {
        undo(r, CUpdateTexts::replayFailed(replayed));
        return true;
    }
    const CDirectoryCheck check = CDirectoryCheck::run(m_db);
    if (guard.stop() != CUpdateGuard::Stop::None)
        return stoppedHere();
    if (!check.ok()) {
        undo(r, check.read.ok() ? CUpdateTexts::schemaBroken(check.missing)
                                : CUpdateTexts::notWritten(check.read));
        return true;
    }
    return false;
}

CDbStatus CUpdateFlow::completeRollback() {
    if (!m_db.isOpen())
        return {};
    sqlite3* db = m_db.handle();
    // A rollback that fails is what the reads below find out about.
    if (!sqlite3_get_autocommit(db))
        (void)m_db.run(QByteArray("ROLLBACK;"));
    // A write the disk refused (a full disk, an I/O error) may leave SQLite
    // unsure of its cache: it then leaves the journal in place, and the
    // grown file with it, for the next read to undo. That read is made now,
    // on every file, so the update is undone before it is reported so. A
    // read that fails beside a journal leaves the undoing to the next open.
    CDbStatus left;
    for (const char* schema : {"main", "l", "st"}) {
        const CDbStatus read =
            m_db.read(QByteArray("select count(*) from ") + schema + ".sqlite_master;", {});
        const char* file = sqlite3_db_filename(db, schema);
        if (!read.ok() && left.ok() && file && *file &&
            ::access((QByteArray(file) + "-journal").constData(), F_OK) == 0)
            left = read;
    }
    // Closing the connection drops whatever this could not.
    if (!sqlite3_get_autocommit(db))
        (void)m_db.run(QByteArray("ROLLBACK;"));
    return left;
}

CUpdateFlow::Result CUpdateFlow::run(bool again) {
    if (const CDbStatus s = m_runner.lock(); !s.ok())
        return fail(Outcome::NotWritten, CUpdateTexts::notWritten(s));
    // Asked again under the lock: another update of the folder may have
    // installed the same file meanwhile.
    bool installed = false;
    if (const CDbStatus s = wasInstalled(m_db, installed); !s.ok() || (installed && !again)) {
        m_db.rollback();
        return s.ok() ? fail(Outcome::AlreadyInstalled, CUpdateTexts::kAgainQuestion)
                      : fail(Outcome::NotWritten, CUpdateTexts::journalUnreadable(s));
    }

    Result r;
    if (m_phaseHook)
        m_phaseHook(Phase::Structure, m_count);
    r.structure = m_runner.runStructure(m_file, m_count);
    m_file.close();
    if (structureEnded(r) || replayEnded(r) || checksEnded(r))
        return r;
    if (const CDbStatus s = remember(); !s.ok()) {
        undo(r, CUpdateTexts::notWritten(s));
        return r;
    }
    // The last moment a stop can still undo the update: after it, the
    // commit is not interrupted.
    if (m_stop.requested()) {
        m_runner.noteStop(CUpdateGuard::Stop::Interrupted);
        m_db.rollback();
        markStopped(r, r.phase);
        return r;
    }
    if (const CDbStatus s = m_runner.finish(); !s.ok()) {
        r.outcome = Outcome::NotWritten;
        r.detail = s.message;
        r.message = CUpdateTexts::notWritten(s);
        return r;
    }
    if (r.structure.failed > 0) {
        r.outcome = Outcome::InstalledWithFailures;
        r.message = CUpdateTexts::failedLines(r.structure.failed, named(r.structure));
    }
    return r;
}
