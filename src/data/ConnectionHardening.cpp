#include "data/ConnectionHardening.h"

#include <QFileInfo>
#include <sqlite3.h>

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
