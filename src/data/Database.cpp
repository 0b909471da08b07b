#include "data/Database.h"

#include "data/ConnectionHardening.h"
#include "data/DirectorySchema.h"
#include "data/DirectorySwitch.h"
#include "data/ListOrder.h"
#include "data/TextFold.h"

#include <QDir>
#include <charconv>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>

CDbRow::CDbRow(int argc, char** argv, char** names)
    : m_argc(argv ? argc : 0), m_argv(argv), m_names(names) {}

bool CDbRow::isNull(int i) const {
    return i < 0 || i >= m_argc || m_argv[i] == nullptr;
}

QString CDbRow::text(int i) const {
    return isNull(i) ? QString() : QString::fromUtf8(m_argv[i]);
}

QString CDbRow::name(int i) const {
    return i >= 0 && i < m_argc && m_names && m_names[i] ? QString::fromUtf8(m_names[i])
                                                         : QString();
}

int CDbRow::toInt(int i) const {
    return isNull(i) ? 0 : static_cast<int>(std::strtol(m_argv[i], nullptr, 10));
}

double CDbRow::toDouble(int i) const {
    if (isNull(i))
        return 0.0;
    // SQLite writes reals with a dot whatever the user's locale, which the
    // application has set for the C library: strtod would stop at the dot
    // under a Russian locale.
    const char* p = m_argv[i];
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+')
        ++p;
    double value = 0.0;
    std::from_chars(p, p + std::strlen(p), value);
    return value;
}

CDatabase::CDatabase() = default;

CDatabase::~CDatabase() {
    close();
}

bool CDatabase::open(const QString& path) {
    return openNative(QFile::encodeName(path));
}

bool CDatabase::openNative(const QByteArray& path) {
    close();
    m_openFailed = false;
    sqlite3* db = nullptr;
    // Opening must not create a missing directory file: a wrong path is an
    // error the user has to hear about, not a new empty directory. (The
    // connection itself may create files: attaching a missing st.db or
    // local.db makes an empty one.)
    // An import cut short in the middle of replacing the folder's files is
    // finished first, so no file of it is opened half old, half new.
    const int slash = path.lastIndexOf('/');
    if (QString why;
        !CDirectorySwitch::settle(slash < 0 ? QByteArray(".") : path.left(qMax(slash, 1)), &why)) {
        m_lastError = why;
        m_openFailed = true;
        return false;
    }
    struct stat st = {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        m_lastCode = SQLITE_CANTOPEN;
        m_lastError = QStringLiteral("no such file");
        m_openFailed = true;
        return false;
    }
    const int rc =
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        m_lastCode = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
        m_lastError = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        m_openFailed = true;
        return false;
    }
    // Another program's short read (the sqlite3 shell, zorvik-query, a
    // second window) must not make a write fail at once; a lock that is not
    // let go must not hold it for ever either.
    CBusyWait::install(db);
    if (!CConnectionHardening::apply(db)) {
        m_lastCode = SQLITE_ERROR;
        m_lastError = QStringLiteral("the connection cannot be made safe");
        sqlite3_close(db);
        m_openFailed = true;
        return false;
    }
    // Searches fold letter case of every alphabet and ё, not Latin alone.
    if (!CTextFold::registerFunctions(db)) {
        m_lastCode = SQLITE_ERROR;
        m_lastError = QStringLiteral("the search functions cannot be registered");
        sqlite3_close(db);
        m_openFailed = true;
        return false;
    }
    // A file that is not a database opens fine and fails on first read.
    char* err = nullptr;
    if (sqlite3_exec(db, "select count(*) from sqlite_master;", nullptr, nullptr, &err) !=
        SQLITE_OK) {
        // A file another program holds locked is not a damaged one: the
        // code tells them apart.
        m_lastCode = sqlite3_extended_errcode(db);
        m_lastError = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
        m_openFailed = true;
        return false;
    }
    m_db = db;
    return true;
}

void CDatabase::close() {
    if (m_db) {
        CListOrder::forget(m_db);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_memAttached = false;
}

namespace {
struct ExecContext {
    const CDatabase::RowCallback* onRow;
};

int rowThunk(void* arg, int argc, char** argv, char** names) {
    auto* ctx = static_cast<ExecContext*>(arg);
    if (ctx->onRow && *ctx->onRow)
        (*ctx->onRow)(CDbRow(argc, argv, names));
    return 0;
}
} // namespace

int CDatabase::execute(const QByteArray& sql, const RowCallback& onRow) {
    if (!m_db) {
        m_lastCode = SQLITE_MISUSE;
        m_lastError = QStringLiteral("no database");
        return SQLITE_MISUSE;
    }
    ExecContext ctx{&onRow};
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.constData(), &rowThunk, &ctx, &err);
    // The extended code tells an I/O error from a busy file.
    m_lastCode = rc == SQLITE_OK ? rc : sqlite3_extended_errcode(m_db);
    m_lastError = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    return rc;
}

CDbStatus CDatabase::read(const QByteArray& sql, const RowCallback& onRow) {
    if (execute(sql, onRow) == SQLITE_OK)
        return {};
    CDbStatus status = lastStatus();
    if (status.ok())
        status.code = SQLITE_ERROR;
    return status;
}

CDbValue<int> CDatabase::readInt(const QByteArray& sql) {
    int value = 0;
    bool found = false;
    CDbStatus status = read(sql, [&](const CDbRow& row) {
        value = row.toInt(0);
        found = true;
    });
    return {std::move(status), value, found};
}

CDbValue<QString> CDatabase::readText(const QByteArray& sql) {
    QString value;
    bool found = false;
    CDbStatus status = read(sql, [&](const CDbRow& row) {
        value = row.text(0);
        found = true;
    });
    return {std::move(status), value, found};
}

CDbStatus CDatabase::attachDefaults(const QString& programFolder) {
    // The paths are the program's own, but a folder name may hold a quote:
    // each goes in as a string literal, as every attached path does.
    const QDir folder(programFolder);
    if (QString why; !CDirectorySwitch::settle(programFolder, &why)) {
        (void)beginStanding();
        return {SQLITE_CANTOPEN, why};
    }
    CDbStatus status = read(QStringLiteral("attach database %1 as l;")
                                .arg(literal(folder.filePath(QStringLiteral("local.db"))))
                                .toUtf8(),
                            {});
    if (const CDbStatus st = read(QStringLiteral("attach database %1 as st;")
                                      .arg(literal(folder.filePath(QStringLiteral("st.db"))))
                                      .toUtf8(),
                                  {});
        status.ok())
        status = st;
    // Without its four tables local.db would silently drop every favourite,
    // history entry and edit, so a missing table is made with its columns.
    if (status.ok())
        status = read(CDirectorySchema::localTablesSql(QStringLiteral("l.")).toUtf8(), {});
    // The session goes on either way: every later statement on what did not
    // attach fails, and says so.
    if (const CDbStatus begun = beginStanding(); status.ok())
        status = begun;
    return status;
}

void CDatabase::attachMemory() {
    if (m_memAttached)
        return;
    // Attaching needs the transaction closed; if it cannot be committed,
    // what it held is dropped rather than left open around the attach.
    if (!endStanding().ok())
        (void)run(QByteArray("ROLLBACK;"));
    m_memAttached = run(QByteArray("attach \":memory:\" as mem;")).ok();
    // A transaction that will not begin shows at the next write's commit.
    (void)beginStanding();
}

CDbStatus CDatabase::commit() {
    CDbStatus status;
    // Outside a transaction (a statement ended it) there is nothing to end.
    if (m_db && !sqlite3_get_autocommit(m_db))
        status = endStanding();
    if (!status.ok()) {
        rollback();
        return status;
    }
    // The commit stands; a next transaction that will not begin shows at
    // the next write, whose statements then commit on their own.
    (void)beginStanding();
    return status;
}

void CDatabase::rollback() {
    // Some errors (a full disk, an I/O error) have rolled back already.
    // A rollback that fails leaves nothing more to undo here.
    if (m_db && !sqlite3_get_autocommit(m_db))
        (void)run(QByteArray("ROLLBACK;"));
    (void)beginStanding();
}

CDbStatus CDatabase::beginStanding() {
    return run(QByteArray("BEGIN TRANSACTION;"));
}

CDbStatus CDatabase::endStanding() {
    return run(QByteArray("END TRANSACTION;"));
}

QByteArray CDatabase::format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    va_copy(ap2, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    QByteArray out;
    if (n > 0) {
        out.resize(n);
        std::vsnprintf(out.data(), static_cast<size_t>(n) + 1, fmt, ap2);
    }
    va_end(ap2);
    return out;
}

QString CDatabase::literal(const QString& text) {
    QString s = text;
    s.remove(QChar(0));
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}
