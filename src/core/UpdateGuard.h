#pragma once

#include <chrono>

struct sqlite3;

// Watches the connection while a phase of a database update runs, and is
// removed when the phase ends.
//
// - While the statements of an update file run (between enterFile() and
//   leaveFile()), an authorizer lets them change the directory (main and
//   st) and nothing else: no read or write of the user's local.db (l), of
//   mem or of temp (a temporary trigger or table would outlive the phase and
//   act, or hide the directory's tables, in the replay phases), no ATTACH
//   or DETACH (which is also how VACUUM, INTO or not, writes its copy), no
//   BEGIN, COMMIT or ROLLBACK (the whole update is one transaction that the
//   runner owns), only a short list of harmless PRAGMAs, and neither
//   fts3_tokenizer() nor load_extension(). A denied statement fails.
// - A progress handler stops the running statement when a stop has been
//   requested (CUpdateStop) or the current step has run over its time
//   limit. The runner then rolls the whole update back.
//
// Everything runs on the phase's thread; only CUpdateStop crosses threads.
class CUpdateGuard {
public:
    enum class Stop { None, Interrupted, TimeLimit };

    // How long one step (a line of the update file, one replayed journal
    // entry) may run. Far above what a statement of a real update needs on
    // the largest city, far below a hang anybody would wait out.
    static constexpr std::chrono::seconds kStepTimeLimit{120};

    CUpdateGuard(sqlite3* db, std::chrono::milliseconds stepLimit);
    ~CUpdateGuard();
    CUpdateGuard(const CUpdateGuard&) = delete;
    CUpdateGuard& operator=(const CUpdateGuard&) = delete;

    // Starts the clock of the next step.
    void startStep();
    void enterFile() { m_fromFile = true; }
    void leaveFile() { m_fromFile = false; }

    // Why the phase must stop, if it must.
    Stop stop() const;

private:
    static int authorize(void* self, int action, const char* arg1, const char* arg2,
                         const char* schema, const char* trigger);
    static int progress(void* self);
    int check(int action, const char* arg1, const char* arg2, const char* schema) const;

    sqlite3* m_db;
    std::chrono::milliseconds m_stepLimit;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_fromFile = false;
    Stop m_stop = Stop::None;
};
