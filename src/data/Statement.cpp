/*
 * Wraps one SQLite statement from preparation to finalizing. The constructor prepares it, the bind
 * calls fill its parameters, step() or run() executes it, and the column readers take values from
 * the current row. With no prepared statement the binds do nothing and the readers give empty or
 * zero results, so a caller learns of a failed preparation only by asking isValid(), failed() or
 * status().
 */
#include "data/Statement.h"

#include "data/Database.h"

#include <sqlite3.h>

CStatement::CStatement(CDatabase& db, const QByteArray& sql) : CStatement(db.handle(), sql) {}

CStatement::CStatement(sqlite3* db, const QByteArray& sql) : m_db(db) {
    if (!db) {
        m_rc = SQLITE_MISUSE;
        return;
    }
    m_rc = sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    if (m_rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

CStatement::~CStatement() {
    sqlite3_finalize(m_stmt);
}

CStatement& CStatement::bind(int index, const QString& text) {
    if (m_stmt) {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because utf8 is gone when this
        // block ends.
        sqlite3_bind_text(m_stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);
    }
    return *this;
}

CStatement& CStatement::bind(int index, int value) {
    if (m_stmt)
        sqlite3_bind_int(m_stmt, index, value);
    return *this;
}

CStatement& CStatement::bind(int index, qint64 value) {
    if (m_stmt)
        sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

CStatement& CStatement::bind(int index, double value) {
    if (m_stmt)
        sqlite3_bind_double(m_stmt, index, value);
    return *this;
}

CStatement& CStatement::bindNull(int index) {
    if (m_stmt)
        sqlite3_bind_null(m_stmt, index);
    return *this;
}

bool CStatement::step() {
    if (!m_stmt)
        return false;
    m_rc = sqlite3_step(m_stmt);
    return m_rc == SQLITE_ROW;
}

bool CStatement::run() {
    while (step()) {
    }
    return m_rc == SQLITE_DONE;
}

bool CStatement::failed() const {
    return m_stmt == nullptr || (m_rc != SQLITE_OK && m_rc != SQLITE_ROW && m_rc != SQLITE_DONE);
}

// SQL that is empty or only a comment prepares with SQLITE_OK yet yields no statement, which is
// reported as SQLITE_ERROR. The message is the connection's latest, so ask before using the
// connection again.
CDbStatus CStatement::status() const {
    if (!failed())
        return {};
    // A statement that did not prepare keeps the preparation's code.
    const int code = m_rc == SQLITE_OK ? SQLITE_ERROR : m_rc;
    return {code, m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no database")};
}

// Leaves m_rc alone, so failed() still speaks of the last step.
void CStatement::reset() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

int CStatement::columnCount() const {
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

bool CStatement::isNull(int column) const {
    return !m_stmt || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString CStatement::text(int column) const {
    if (!m_stmt)
        return {};
    // The text is fetched before its byte count, since fetching may convert the value and change
    // its length.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!p)
        return {};
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
}

int CStatement::toInt(int column) const {
    return m_stmt ? sqlite3_column_int(m_stmt, column) : 0;
}

qint64 CStatement::toInt64(int column) const {
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

double CStatement::toDouble(int column) const {
    return m_stmt ? sqlite3_column_double(m_stmt, column) : 0.0;
}
