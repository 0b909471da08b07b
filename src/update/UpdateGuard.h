#pragma once

#include <chrono>
#include <vector>

class CUpdateStop;

struct sqlite3;
struct BoundedSlot;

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
//   runner owns), no trigger and no view (an update ships tables, indexes
//   and rows; a trigger would act on the replay of the user's journal and
//   on every later save, a view could stand in for a table the searches
//   read), only a short list of harmless PRAGMAs, and neither
//   fts3_tokenizer() nor load_extension(). A denied statement fails.
// - Every value is held to kMaxValueBytes and SQLite's whole heap to
//   kHeapLimitBytes, so a line that asks for more fails as a line instead
//   of taking the machine's memory. The few built-in functions whose work
//   grows with the product of their arguments' lengths (instr, replace, the
//   two-argument trims, like, glob) refuse arguments whose product passes
//   kMaxFunctionWork when the guard is asked to bound them: one call is then
//   over within a fraction of a second, and the progress handler below is
//   reached again soon enough for a stop to take effect within a second or
//   two whatever a statement does. SQLite cannot give a built-in function
//   back once it has been replaced, so this is only for a connection that
//   serves the update alone and is closed after it.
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
    // Far above any value of a real directory (the longest is a full-text
    // doclist of a word that every filial's address holds, a few bytes per
    // filial), far below what would exhaust a handheld.
    static constexpr int kMaxValueBytes = 32 * 1024 * 1024;
    static constexpr long long kHeapLimitBytes = 256LL * 1024 * 1024;
    // Byte comparisons one call of a quadratic function may need.
    static constexpr long long kMaxFunctionWork = 64LL * 1024 * 1024;

    // stop: the request the phase ends at, besides the time limit.
    CUpdateGuard(sqlite3* db, std::chrono::milliseconds stepLimit, const CUpdateStop& stop,
                 bool boundFunctions = false);
    ~CUpdateGuard();
    CUpdateGuard(const CUpdateGuard&) = delete;
    CUpdateGuard& operator=(const CUpdateGuard&) = delete;

    // Starts the clock of the next step.
    void startStep();
    void enterFile() { m_fromFile = true; }
    void leaveFile() { m_fromFile = false; }

    // Why the phase must stop, if it must.
    Stop stop() const;
    // Whether a statement of the file may have deleted rows of the tables
    // that decide which filials a list holds (filial_sprav, org_name_sprav).
    bool listRowsDeleted() const { return m_listRowsDeleted; }

private:
    static int authorize(void* self, int action, const char* arg1, const char* arg2,
                         const char* schema, const char* trigger);
    static int progress(void* self);
    int check(int action, const char* arg1, const char* arg2, const char* schema) const;
    void bindFunctions(bool bounded);

    sqlite3* m_db;
    const CUpdateStop& m_request;
    sqlite3* m_plain = nullptr; // runs the bounded functions' real work
    int m_oldLength = 0;
    int m_oldSqlLength = 0;
    long long m_oldHeapLimit = 0;
    std::vector<BoundedSlot> m_slots;
    std::chrono::milliseconds m_stepLimit;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_fromFile = false;
    mutable bool m_listRowsDeleted = false;
    Stop m_stop = Stop::None;
};
