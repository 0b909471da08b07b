#pragma once

#include "data/Database.h"
#include "update/UpdateFile.h"
#include "update/UpdateRunner.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

// A database update from the chosen file to its end, with its stop and
// refusal rules, written once: the settings dialog turns its outcomes into
// messages and zorvik-update turns them into exit codes.
//
// prepare() opens the file, reads its count, checks that the session's
// three files can take an update and whether this very file was installed
// before; install() then runs the file's statements and the user's journal
// of ratings and notes again, checks that the journal is in place and that
// the directory still holds everything the program reads, remembers the
// file's digest in local.db and commits it all as one transaction. Every
// outcome but Installed and InstalledWithFailures leaves the files as they
// were.
//
// The update runs on a connection of its own, opened on the session's
// three files for the update alone and closed after it: the limits it runs
// under (see CUpdateGuard) then never reach the session. Meanwhile the
// session holds no transaction, so it keeps no lock the update would wait
// for; afterwards its standing transaction is open again.
//
// Both run on whichever thread calls them (the dialog's worker), while
// nothing else uses the session; done() may be read from any thread.
class CUpdateFlow {
public:
    using Phase = CUpdateRunner::Phase;

    enum class Outcome {
        Installed,             // every line ran, the journal is back on the new data
        InstalledWithFailures, // installed, but some lines failed: see structure.failedLines
        CannotOpen,            // the file cannot be opened or read to its end
        Damaged,               // line 1 is empty or gives no positive count
        Unusable,              // a database file cannot take an update
        AlreadyInstalled,      // this file has been installed before
        NotWritten,            // the update was rolled back: see message
        Stopped,               // a stop request or the time limit: rolled back
    };

    struct Result {
        Outcome outcome = Outcome::Installed;
        QString message; // what to tell the user (empty when fully installed)
        QString detail;  // SQLite's own words for a failure, when it has any
        CUpdateRunner::StructureResult structure;
        CUpdateGuard::Stop stop = CUpdateGuard::Stop::None;
        Phase phase = Phase::Structure;

        bool installed() const {
            return outcome == Outcome::Installed || outcome == Outcome::InstalledWithFailures;
        }
    };

    // stop: the request this update ends at; it must outlive the flow.
    explicit CUpdateFlow(CDatabase& db, const CUpdateStop& stop = CUpdateStop::programEndOnly());

    void setStepTimeLimit(std::chrono::milliseconds limit) { m_runner.setStepTimeLimit(limit); }
    // Called on the running thread when a phase starts, with its total; a
    // replay phase with an empty journal does not start.
    void setPhaseHook(std::function<void(Phase, int)> hook) { m_phaseHook = std::move(hook); }
    // Called on the running thread after every step with the steps done.
    void setStepHook(std::function<void(int)> hook) { m_runner.setStepHook(std::move(hook)); }

    // Installed: ready for install(). AlreadyInstalled: install(true) if the
    // user wants it again. Anything else ends the flow; nothing has run.
    Result prepare(const QString& path);
    // again: install even a file that has been installed before.
    Result install(bool again);

    int total() const { return m_runner.total(); }
    int done() const { return m_runner.done(); }

    // The name under which local.db remembers installed update files.
    static constexpr const char* kInstalledTable = "installed_update_sprav";

private:
    Result fail(Outcome outcome, const QString& message, Phase phase = Phase::Structure);
    // Not ok when local.db cannot say; installed is set otherwise.
    CDbStatus wasInstalled(CDatabase& db, bool& installed);
    CDbStatus remember();
    // Opens the update's own connection on the session's files.
    CDbStatus openUpdateConnection();
    Result run(bool again);
    // The phases of run() after the statement lines: each returns true when
    // the update ends there, with r saying how.
    bool structureEnded(Result& r);
    bool replayEnded(Result& r);
    bool checksEnded(Result& r);
    // r as a stop in the phase; r as not written, the update rolled back.
    void markStopped(Result& r, Phase phase);
    void undo(Result& r, const QString& message);
    // Finishes undoing an update that was not installed, so that no file
    // stays grown and no journal is left; not ok when that cannot be done.
    CDbStatus completeRollback();
    // Empty when the session's files can take an update, else the message.
    QString checkFiles() const;

    CDatabase& m_session;
    const CUpdateStop& m_stop;
    CDatabase m_db; // the update's own connection
    CUpdateRunner m_runner;
    CUpdateFile m_file;
    QString m_path;
    QByteArray m_digest;
    int m_count = 0;
    std::function<void(Phase, int)> m_phaseHook;
};
