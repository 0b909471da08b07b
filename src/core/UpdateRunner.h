#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>

class CDatabase;
class CUpdateFile;

// The three phases of a database update on the session's connection: the
// file's statements, then the user's journal of ratings and notes applied
// again to the new data. Each phase is one transaction: the standing
// transaction is committed before the structure phase, and each phase ends
// by committing and opening the next standing transaction, so a process
// killed in the middle of a phase leaves the files as they were before it.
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
    };

    explicit CUpdateRunner(CDatabase& db);

    // The pause before each step, which leaves the processor to the
    // interface thread; none by default.
    void setPauses(std::chrono::milliseconds structure, std::chrono::milliseconds replay);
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
    void replayRatings();
    void replayNotes();

    static QString label(Phase phase);

    int total() const { return m_total.load(std::memory_order_relaxed); }
    int done() const { return m_done.load(std::memory_order_relaxed); }

private:
    void begin(int total);
    void step();
    void pause(std::chrono::milliseconds ms) const;
    // A statement of the file may end the transaction itself (COMMIT, or an
    // error that rolls it back): the phase goes on in a new one.
    void keepTransaction();
    QList<int> journalRowids(const char* table);
    void replayRating(int rowid);
    void replayNote(int rowid);

    CDatabase& m_db;
    std::chrono::milliseconds m_structurePause{0};
    std::chrono::milliseconds m_replayPause{0};
    std::function<void(int)> m_stepHook;
    std::atomic<int> m_total{0};
    std::atomic<int> m_done{0};
};
