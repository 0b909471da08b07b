#include "data/ConnectionHardening.h"

#include <QFileInfo>
#include <atomic>
#include <sqlite3.h>
#include <thread>

namespace {
// Each setting with the value that makes it safe.
struct Setting {
    int op;
    int safe;
};
constexpr Setting kSettings[] = {
    {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0},
    {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
    {SQLITE_DBCONFIG_DEFENSIVE, 1},
    {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
};

std::atomic<CBusyWait::StopCheck> g_stopCheck{nullptr};
std::atomic<const void*> g_stopContext{nullptr};

int busyNap(void*, int count) {
    // SQLite counts the calls of one wait from 0; each call naps once.
    if (CBusyWait::stopRequested() || count >= CBusyWait::kLimit / CBusyWait::kNap)
        return 0;
    std::this_thread::sleep_for(CBusyWait::kNap);
    return CBusyWait::stopRequested() ? 0 : 1;
}

// The journal's name is the database's with this appended; SQLite needs
// room for it within the same limit.
constexpr int kJournalSuffixBytes = 8; // "-journal"
} // namespace

bool CConnectionHardening::apply(sqlite3* db) {
    if (!db)
        return false;
    bool ok = true;
    for (const Setting& s : kSettings) {
        int now = -1;
        if (sqlite3_db_config(db, s.op, s.safe, &now) != SQLITE_OK || now != s.safe)
            ok = false;
    }
    return ok;
}

bool CConnectionHardening::isApplied(sqlite3* db) {
    if (!db)
        return false;
    for (const Setting& s : kSettings) {
        int now = -1;
        if (sqlite3_db_config(db, s.op, -1, &now) != SQLITE_OK || now != s.safe)
            return false;
    }
    return true;
}

int CDbPathLimit::maxBytes() {
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return (vfs ? vfs->mxPathname : 512) - kJournalSuffixBytes;
}

int CDbPathLimit::bytes(const QString& path) {
    const QFileInfo info(path);
    // SQLite resolves symlinks before it measures.
    QString full = info.canonicalFilePath();
    if (full.isEmpty())
        full = info.absoluteFilePath();
    return static_cast<int>(full.toUtf8().size());
}

void CBusyWait::install(sqlite3* db) {
    if (db)
        sqlite3_busy_handler(db, &busyNap, nullptr);
}

void CBusyWait::setStopCheck(StopCheck check, const void* context) noexcept {
    // The check goes away before its context changes, and comes after it.
    g_stopCheck.store(nullptr);
    g_stopContext.store(context);
    g_stopCheck.store(check);
}

const void* CBusyWait::stopContext() noexcept {
    return g_stopContext.load();
}

CBusyWait::StopCheck CBusyWait::stopCheck() noexcept {
    return g_stopCheck.load();
}

bool CBusyWait::stopRequested() noexcept {
    const StopCheck check = g_stopCheck.load();
    return check && check(g_stopContext.load());
}
