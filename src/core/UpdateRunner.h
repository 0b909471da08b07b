#pragma once

#include "core/UpdateGuard.h"
#include "data/DbStatus.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>

class CDatabase;
class CUpdateFile;

// The three phases of a database update on the session's connection: the
// file's statements, then the user's journal of ratings and notes applied
// again to the new data. The whole update is one transaction: the standing
// transaction is committed before the structure phase, and finish() commits
// all three phases at once, so an update that cannot be written (a busy
// directory, a refusing disk) or a process killed halfway leaves the files
// exactly as they were, never new data without the user's edits on it. A
// statement that the files refuse stops the phase and rolls the update back;
// a statement that is merely wrong is skipped.
//
// While a phase runs, a CUpdateGuard keeps the file's statements to the
// directory and stops the phase on a stop request (CUpdateStop) or when one
// step runs over its time limit; a stopped update is rolled back whole, and
// the phases after it do not run.
//
// A phase runs on whichever thread calls it (the dialog's worker); while it
// runs, nothing else may use the connection. done() may be read from any
// thread for a progress display.
class CUpdateRunner {
public:
    enum class Phase { Structure, Ratings, Notes };

    struct CountLine {
        bool valid = false; // false: the damaged-file case
        int count = 0;
        QString error; // a read error of line 1 (then valid is false)
    };

    struct StructureResult {
        int executed = 0;       // lines handed to SQLite
        int failed = 0;         // of those, the ones SQLite refused
        QStringList readErrors; // read and memory errors, in file order
        CDbStatus refused;      // not ok: the update stopped and was rolled back
    };

    explicit CUpdateRunner(CDatabase& db);

    // The pause before each step, which leaves the processor to the
    // interface thread; none by default.
    void setPauses(std::chrono::milliseconds structure, std::chrono::milliseconds replay);
    // How long one step may run (CUpdateGuard::kStepTimeLimit by default).
    void setStepTimeLimit(std::chrono::milliseconds limit) { m_stepLimit = limit; }
    std::chrono::milliseconds stepTimeLimit() const { return m_stepLimit; }
    // Called on the phase's thread after every step with the steps done.
    void setStepHook(std::function<void(int)> hook) { m_stepHook = std::move(hook); }

    // Reads line 1 of a freshly opened file. A file is an update when line
    // 1 is not empty and gives a positive count.
    static CountLine readCount(CUpdateFile& file);

    // Runs up to count + 1 further lines of the file, each as one text of
    // statements; a failing statement is skipped and the rest go on.
    StructureResult runStructure(CUpdateFile& file, int count);

    // Journal sizes (0 when a table is missing): the replay phases' totals.
    int ratingCount();
    int noteCount();
    // Not ok: the files refused a statement and the update was rolled back.
    CDbStatus replayRatings();
    CDbStatus replayNotes();
    // Commits the whole update; when that fails it is rolled back. Either
    // way the session's standing transaction is open again afterwards.
    CDbStatus finish();

    static QString label(Phase phase);

    // Why the last phase was stopped (and the update rolled back), or None.
    CUpdateGuard::Stop stopped() const { return m_stopped; }
    // What to tell the user about a stopped phase.
    QString stoppedText(Phase phase) const;

    int total() const { return m_total.load(std::memory_order_relaxed); }
    int done() const { return m_done.load(std::memory_order_relaxed); }

private:
    CDbStatus refoldSearchText();
    void begin(int total);
    void step();
    void pause(std::chrono::milliseconds ms) const;
    // False when a statement of the file ended the update's transaction by
    // an error that rolls it back (COMMIT and ROLLBACK themselves are denied).
    bool transactionKept() const;
    // Runs a replay statement; a refusal by the files is kept and ends the
    // phase, a failing statement is passed over.
    void write(const QByteArray& sql);
    // Ends a replay phase: a refusal or a stop rolls the update back.
    CDbStatus endReplay(CUpdateGuard::Stop stop);
    QList<int> journalRowids(const char* table);
    CDbStatus replay(const char* table, void (CUpdateRunner::*one)(int));
    void replayRating(int rowid);
    void replayNote(int rowid);

    CDatabase& m_db;
    std::chrono::milliseconds m_structurePause{0};
    std::chrono::milliseconds m_replayPause{0};
    std::chrono::milliseconds m_stepLimit{CUpdateGuard::kStepTimeLimit};
    std::function<void(int)> m_stepHook;
    CDbStatus m_refused;
    CUpdateGuard::Stop m_stopped = CUpdateGuard::Stop::None;
    std::atomic<int> m_total{0};
    std::atomic<int> m_done{0};
};
