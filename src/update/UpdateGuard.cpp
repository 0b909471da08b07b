#include "update/UpdateGuard.h"

#include "update/UpdateStop.h"

#include <iterator>
#include <sqlite3.h>

struct BoundedSlot {
    sqlite3* plain = nullptr;
    sqlite3_stmt* stmt = nullptr;
    int index = 0;
};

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

// The built-in functions whose work grows with the product of their first
// two arguments' lengths. While the guard stands they are replaced by a
// wrapper that refuses oversized arguments and hands the rest to the real
// function on a plain connection of its own.
struct BoundedFunction {
    const char* name;
    int args;
    const char* sql;
};
constexpr BoundedFunction kBoundedFunctions[] = {
    {"instr", 2, "select instr(?1, ?2);"},   {"replace", 3, "select replace(?1, ?2, ?3);"},
    {"trim", 2, "select trim(?1, ?2);"},     {"ltrim", 2, "select ltrim(?1, ?2);"},
    {"rtrim", 2, "select rtrim(?1, ?2);"},   {"like", 2, "select like(?1, ?2);"},
    {"like", 3, "select like(?1, ?2, ?3);"}, {"glob", 2, "select glob(?1, ?2);"},
};
constexpr int kBoundedCount = int(std::size(kBoundedFunctions));

void callBounded(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* slot = static_cast<BoundedSlot*>(sqlite3_user_data(ctx));
    const long long work = static_cast<long long>(sqlite3_value_bytes(argv[0])) *
                           sqlite3_value_bytes(argv[argc > 1 ? 1 : 0]);
    if (work > CUpdateGuard::kMaxFunctionWork) {
        sqlite3_result_error_toobig(ctx);
        return;
    }
    if (!slot->stmt && sqlite3_prepare_v2(slot->plain, kBoundedFunctions[slot->index].sql, -1,
                                          &slot->stmt, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(slot->plain), -1);
        return;
    }
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_value(slot->stmt, i + 1, argv[i]);
    if (sqlite3_step(slot->stmt) == SQLITE_ROW)
        sqlite3_result_value(ctx, sqlite3_column_value(slot->stmt, 0));
    else
        sqlite3_result_error(ctx, sqlite3_errmsg(slot->plain), -1);
    sqlite3_reset(slot->stmt);
    sqlite3_clear_bindings(slot->stmt);
}

// What the wrappers do once their guard has gone: a connection whose
// functions were bounded serves no other SQL.
void refuseCall(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_error(ctx, "function not available after a database update", -1);
}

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

CUpdateGuard::CUpdateGuard(sqlite3* db, std::chrono::milliseconds stepLimit,
                           const CUpdateStop& stop, bool boundFunctions)
    : m_db(db), m_request(stop), m_stepLimit(stepLimit) {
    startStep();
    if (!m_db)
        return;
    sqlite3_set_authorizer(m_db, &CUpdateGuard::authorize, this);
    sqlite3_progress_handler(m_db, kProgressSteps, &CUpdateGuard::progress, this);
    m_oldLength = sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    // A statement is text too; a line longer than a value may be is refused.
    m_oldSqlLength = sqlite3_limit(m_db, SQLITE_LIMIT_SQL_LENGTH, kMaxValueBytes);
    m_oldHeapLimit = sqlite3_hard_heap_limit64(kHeapLimitBytes);
    if (boundFunctions)
        bindFunctions(true);
}

CUpdateGuard::~CUpdateGuard() {
    if (!m_db)
        return;
    if (m_plain)
        bindFunctions(false);
    sqlite3_hard_heap_limit64(m_oldHeapLimit);
    sqlite3_limit(m_db, SQLITE_LIMIT_SQL_LENGTH, m_oldSqlLength);
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, m_oldLength);
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    sqlite3_set_authorizer(m_db, nullptr, nullptr);
}

void CUpdateGuard::bindFunctions(bool bounded) {
    static_assert(kBoundedCount > 0);
    if (bounded) {
        if (sqlite3_open_v2(":memory:", &m_plain, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(m_plain);
            m_plain = nullptr;
        }
        if (m_plain)
            sqlite3_limit(m_plain, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
        m_slots.resize(kBoundedCount);
        for (int i = 0; i < kBoundedCount; ++i) {
            m_slots[i] = {m_plain, nullptr, i};
            // Without its plain connection a wrapper would fail every call:
            // then the built-in stays, bounded by the value limit alone.
            if (m_plain)
                sqlite3_create_function(m_db, kBoundedFunctions[i].name, kBoundedFunctions[i].args,
                                        SQLITE_UTF8 | SQLITE_DETERMINISTIC, &m_slots[i],
                                        &callBounded, nullptr, nullptr);
        }
        return;
    }
    // The wrappers stay on the connection (a later phase's guard replaces
    // them); only their plain connection is closed, after which they are
    // not called again on a connection that is closed after the update.
    for (int i = 0; i < kBoundedCount; ++i)
        sqlite3_create_function(m_db, kBoundedFunctions[i].name, kBoundedFunctions[i].args,
                                SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &refuseCall, nullptr,
                                nullptr);
    for (BoundedSlot& slot : m_slots)
        sqlite3_finalize(slot.stmt);
    m_slots.clear();
    sqlite3_close(m_plain);
    m_plain = nullptr;
}

void CUpdateGuard::startStep() {
    m_deadline = std::chrono::steady_clock::now() + m_stepLimit;
}

CUpdateGuard::Stop CUpdateGuard::stop() const {
    if (m_stop == Stop::None && m_request.requested())
        return Stop::Interrupted;
    return m_stop;
}

int CUpdateGuard::progress(void* self) {
    auto* g = static_cast<CUpdateGuard*>(self);
    if (g->m_stop == Stop::None) {
        if (g->m_request.requested())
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
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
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
    case SQLITE_DELETE:
        // A DELETE without WHERE empties a table at once, unseen by a watch
        // on the rows the update writes: it is noted here instead.
        if (schema && !isDirectory(schema))
            return SQLITE_DENY;
        if (same(arg1, "filial_sprav") || same(arg1, "org_name_sprav"))
            m_listRowsDeleted = true;
        return SQLITE_OK;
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
