#include "core/UpdateGuard.h"

#include "core/UpdateStop.h"

#include <sqlite3.h>

namespace {
// How many virtual machine steps pass between two looks at the clock and
// the stop request: frequent enough to stop within a moment, rare enough
// to cost nothing.
constexpr int kProgressSteps = 1000;

// Pragmas that only report on the directory's structure or its own header.
constexpr const char* kAllowedPragmas[] = {
    "table_info",      "table_xinfo", "table_list",       "index_list",
    "index_info",      "index_xinfo", "foreign_key_list", "foreign_key_check",
    "integrity_check", "quick_check", "user_version",
};

// Functions that hand SQL a way into the process.
constexpr const char* kDeniedFunctions[] = {"fts3_tokenizer", "load_extension"};

bool same(const char* a, const char* b) {
    return a && b && sqlite3_stricmp(a, b) == 0;
}

template <size_t N> bool oneOf(const char* name, const char* const (&names)[N]) {
    for (const char* n : names)
        if (same(name, n))
            return true;
    return false;
}

// The directory's two files; everything else on the connection is not the
// update's to touch.
bool isDirectory(const char* schema) {
    return same(schema, "main") || same(schema, "st");
}
} // namespace

CUpdateGuard::CUpdateGuard(sqlite3* db, std::chrono::milliseconds stepLimit)
    : m_db(db), m_stepLimit(stepLimit) {
    startStep();
    if (m_db) {
        sqlite3_set_authorizer(m_db, &CUpdateGuard::authorize, this);
        sqlite3_progress_handler(m_db, kProgressSteps, &CUpdateGuard::progress, this);
    }
}

CUpdateGuard::~CUpdateGuard() {
    if (m_db) {
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
    }
}

void CUpdateGuard::startStep() {
    m_deadline = std::chrono::steady_clock::now() + m_stepLimit;
}

CUpdateGuard::Stop CUpdateGuard::stop() const {
    if (m_stop == Stop::None && CUpdateStop::requested())
        return Stop::Interrupted;
    return m_stop;
}

int CUpdateGuard::progress(void* self) {
    auto* g = static_cast<CUpdateGuard*>(self);
    if (g->m_stop == Stop::None) {
        if (CUpdateStop::requested())
            g->m_stop = Stop::Interrupted;
        else if (std::chrono::steady_clock::now() > g->m_deadline)
            g->m_stop = Stop::TimeLimit;
    }
    // Non-zero interrupts the statement.
    return g->m_stop == Stop::None ? 0 : 1;
}

int CUpdateGuard::authorize(void* self, int action, const char* arg1, const char* arg2,
                            const char* schema, const char*) {
    const auto* g = static_cast<const CUpdateGuard*>(self);
    return g->m_fromFile ? g->check(action, arg1, arg2, schema) : SQLITE_OK;
}

int CUpdateGuard::check(int action, const char* arg1, const char* arg2, const char* schema) const {
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_TRANSACTION:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
        return SQLITE_DENY;
    case SQLITE_PRAGMA:
        // arg1 is the pragma's name, arg2 its value; an unqualified one names
        // main. Reading page_size is how the R*Tree module sizes the street
        // map's index that an update creates.
        return (oneOf(arg1, kAllowedPragmas) || (same(arg1, "page_size") && !arg2)) &&
                       (!schema || isDirectory(schema))
                   ? SQLITE_OK
                   : SQLITE_DENY;
    case SQLITE_FUNCTION:
        return oneOf(arg2, kDeniedFunctions) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_ALTER_TABLE:
        // Here the schema comes first.
        return isDirectory(arg1) ? SQLITE_OK : SQLITE_DENY;
    default:
        // Statements that name no schema (SELECT, a recursive CTE, a
        // savepoint inside the update's transaction) touch no file by
        // themselves; each table they read or write is asked about apart.
        return !schema || isDirectory(schema) ? SQLITE_OK : SQLITE_DENY;
    }
}
