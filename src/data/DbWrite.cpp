/*
 * Runs the statements of one write inside the connection's standing transaction and keeps the
 * first failure in m_status. Once that is set, later calls return without touching the database,
 * and finish() turns it into a rollback.
 */
#include "data/DbWrite.h"

#include "data/Database.h"
#include "data/Statement.h"

#include <sqlite3.h>

CDbWrite::CDbWrite(CDatabase& db) : m_db(db) {}

void CDbWrite::take(const CDbStatus& status, bool tolerateMissingTable) {
    if (status.ok())
        return;
    // "No such table" comes back as SQLITE_ERROR, which refused() does not count, so it passes
    // here; SQLITE_FULL does not.
    if (tolerateMissingTable && !status.refused())
        return;
    // A write reports SQLite's primary code: its message is told by kind of
    // refusal, not by which constraint refused it.
    m_status = {status.code & 0xff, status.message};
}

void CDbWrite::exec(const QByteArray& sql) {
    if (!failed())
        take(m_db.run(sql), false);
}

void CDbWrite::execIfTable(const QByteArray& sql) {
    if (!failed())
        take(m_db.run(sql), true);
}

void CDbWrite::run(CStatement& statement) {
    if (failed())
        return;
    if (!statement.run())
        m_status = statement.status();
}

bool CDbWrite::readInt(const QByteArray& sql, int& value) {
    if (failed())
        return false;
    // Rows may arrive before a statement fails, so they go into a copy first.
    int read = value;
    const CDbStatus status = m_db.read(sql, [&](const CDbRow& row) { read = row.toInt(0); });
    if (!status.ok()) {
        m_status = status;
        return false;
    }
    value = read;
    return true;
}

CDbStatus CDbWrite::finish() {
    if (failed()) {
        // The rollback runs statements of its own, which replace the connection's last status;
        // m_status still holds the cause.
        m_db.rollback();
        return m_status;
    }
    return m_db.commit();
}
