#pragma once

#include "data/Database.h"
#include "data/DbStatus.h"
#include "update/UpdateFile.h"
#include "update/UpdateGuard.h"
#include "update/UpdateStop.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>

class CDatabase;
class CDbRow;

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
// directory and stops the phase on its stop request (CUpdateStop) or when one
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

    // A line of the file that did not run: its number in the file (line 1
    // is the count) and why.
    struct FailedLine {
        int line = 0;
        QString cause;
    };
    // How many failed lines are named; the rest are only counted.
    static constexpr int kNamedFailedLines = 20;

    struct StructureResult {
        int executed = 0;              // lines handed to SQLite
        int failed = 0;                // lines that did not run: refused by SQLite, or too long
        QList<FailedLine> failedLines; // the first kNamedFailedLines of them
        QStringList readErrors;        // read and memory errors, in file order
        bool readFailed = false;       // the file could not be read to its end: rolled back
        bool countMismatch = false;    // more or fewer statement lines than the count: rolled back
        CDbStatus refused;             // not ok: the update stopped and was rolled back
    };

    // stop: the request that ends a phase; the stop must outlive the runner.
    explicit CUpdateRunner(CDatabase& db, const CUpdateStop& stop = CUpdateStop::programEndOnly());

    // How long one step may run (CUpdateGuard::kStepTimeLimit by default).
    void setStepTimeLimit(std::chrono::milliseconds limit) { m_stepLimit = limit; }
    std::chrono::milliseconds stepTimeLimit() const { return m_stepLimit; }
    // Bounds the work of SQLite's quadratic functions while the phases run
    // (see CUpdateGuard): only for a connection that is closed after the
    // update.
    void setBoundFunctions(bool bound) { m_boundFunctions = bound; }
    // Called on the phase's thread after every step with the steps done.
    void setStepHook(std::function<void(int)> hook) { m_stepHook = std::move(hook); }

    // Reads line 1 of a freshly opened file. A file is an update when line
    // 1 is a plain positive count (CUpdateFile::plainCount).
    static CountLine readCount(CUpdateFile& file);

    struct LineCount {
        int statements = 0; // statement lines, counted up to count + 1
        QString error;      // a read error (then statements is not known)
    };
    // Counts the statement lines from the reading position to the end of
    // the file, blank lines aside, before anything runs: a file is an
    // update only when they are exactly its count.
    static LineCount countStatementLines(CUpdateFile& file, int count);

    // Commits the session's standing transaction and opens the update's own,
    // holding every file exclusively from now on, so that a second update
    // of the same folder, or a reader, waits for this one (and then refuses
    // as busy) instead of running beside it. runStructure() does it when it
    // has not been done.
    [[nodiscard]] CDbStatus lock();

    // Runs the count statement lines of the file, each as one text of
    // statements, skipping blank lines; a failing statement is skipped and
    // the rest go on. A file that holds more or fewer statement lines than
    // its count is damaged: the update is rolled back.
    [[nodiscard]] StructureResult runStructure(CUpdateFile& file, int count);

    // Journal sizes: the replay phases' totals. Not ok when a journal does
    // not read (a table missing, a file busy).
    [[nodiscard]] CDbValue<int> ratingCount();
    [[nodiscard]] CDbValue<int> noteCount();
    // The journal entries of a replay phase in order. Not ok: the journal
    // could not be read (busy, damaged, not a database), which is never
    // taken for an empty journal.
    [[nodiscard]] CDbStatus readJournal(Phase phase, QList<int>& rowids);
    // Applies the entries again. Not ok: a statement of the replay failed
    // (the files refused it, or it failed in itself) and the update was
    // rolled back.
    [[nodiscard]] CDbStatus replay(Phase phase, const QList<int>& rowids);
    [[nodiscard]] CDbStatus replayRatings();
    [[nodiscard]] CDbStatus replayNotes();
    // Whether the directory holds what the journal says, for every entry
    // that has a filial (and rubric) to carry it. Not ok: it does not, or
    // it could not be read.
    [[nodiscard]] CDbStatus verifyReplay();
    // Commits the whole update; when that fails it is rolled back. Either
    // way the session's standing transaction is open again afterwards.
    [[nodiscard]] CDbStatus finish();

    static QString label(Phase phase);

    // Why the last phase was stopped (and the update rolled back), or None.
    CUpdateGuard::Stop stopped() const { return m_stopped; }
    // A stop met after the phases (in the checks before the commit).
    void noteStop(CUpdateGuard::Stop stop) { m_stopped = stop; }
    // What to tell the user about a stopped phase.
    QString stoppedText(Phase phase) const;

    int total() const { return m_total.load(std::memory_order_relaxed); }
    int done() const { return m_done.load(std::memory_order_relaxed); }

    // Rows of the directory the file's statements wrote, as SQLite reports
    // them; all when there were too many to keep, or the main file's schema
    // changed (a table dropped or made again is not reported by rows).
    struct Touched {
        static constexpr int kMaxRows = 20000;
        QSet<qint64> filials; // filial_sprav
        QSet<qint64> orgs;    // org_name_sprav
        QSet<qint64> names;   // the name table and its folded copy
        QSet<qint64> keywords;
        bool all = false;
        bool any() const {
            return all || !filials.isEmpty() || !orgs.isEmpty() || !names.isEmpty() ||
                   !keywords.isEmpty();
        }
    };

private:
    static void onRowChange(void* touched, int op, const char* schema, const char* table,
                            long long rowid);
    // Folds again the search text of the rows the update wrote (all of it
    // when it cannot say which), then brings the list ranks up to date.
    CDbStatus refoldSearchText(const Touched& touched);
    CDbStatus refreshRanks(const Touched& touched);
    // The phases of runStructure(). The lines of the file, each run as it
    // is read, until the count is reached and the file is seen to end; then
    // what follows them (map bounds, search text, ranks). Each returns the
    // stop that ended it; the line steps return true when the run ends there.
    CUpdateGuard::Stop runLines(CUpdateFile& file, int count, CUpdateGuard& guard,
                                StructureResult& result);
    static bool endsAfterCount(const CUpdateFile& file, CUpdateFile::Read read, const QString& rest,
                               StructureResult& result);
    bool runLine(const QString& line, int lineNumber, CUpdateGuard& guard, StructureResult& result,
                 CUpdateGuard::Stop& stop);
    bool lineFailed(bool hasNul, int lineNumber, StructureResult& result);
    static bool lineUnread(const CUpdateFile& file, int lineNumber, StructureResult& result);
    CUpdateGuard::Stop followLines(CUpdateGuard& guard, const CDbValue<int>& schemaBefore,
                                   Touched& touched, StructureResult& result);
    void begin(int total);
    void step();
    // False when a statement of the file ended the update's transaction by
    // an error that rolls it back (COMMIT and ROLLBACK themselves are denied).
    bool transactionKept() const;
    // Runs a replay statement; any failure is kept and ends the phase.
    void write(const QByteArray& sql);
    // Runs a read of the replay; a failure is kept and ends the phase.
    bool read(const QByteArray& sql, const std::function<void(const CDbRow&)>& onRow);
    // The count a read gives, or -1 when it failed (and is kept).
    int readCount(const QByteArray& sql);
    // Ends a replay phase: a refusal or a stop rolls the update back.
    CDbStatus endReplay(CUpdateGuard::Stop stop);

    void replayRating(int rowid);
    void replayNote(int rowid);

    CDatabase& m_db;
    const CUpdateStop& m_stop;
    std::chrono::milliseconds m_stepLimit{CUpdateGuard::kStepTimeLimit};
    std::function<void(int)> m_stepHook;
    CDbStatus m_refused;
    bool m_locked = false;
    bool m_boundFunctions = false;
    CUpdateGuard::Stop m_stopped = CUpdateGuard::Stop::None;
    std::atomic<int> m_total{0};
    std::atomic<int> m_done{0};
};
