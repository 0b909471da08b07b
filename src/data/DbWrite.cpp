#include "data/DbWrite.h"

#include "data/Database.h"
#include "data/Statement.h"

#include <sqlite3.h>

CDbWrite::CDbWrite(CDatabase& db) : m_db(db) {}

void CDbWrite::take(int code, bool tolerateMissingTable) {
    if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW)
        return;
    CDbStatus status{code, m_db.lastError()};
    if (tolerateMissingTable && !status.refused())
        return;
    m_status = status;
}

void CDbWrite::exec(const QByteArray& sql) {
    if (!failed())
        take(m_db.exec(sql), false);
}

void CDbWrite::execIfTable(const QByteArray& sql) {
    if (!failed())
        take(m_db.exec(sql), true);
}

void CDbWrite::run(CStatement& statement) {
    if (failed())
        return;
    if (statement.run())
        return;
    // A statement that did not prepare keeps the preparation's code.
    const int code = statement.resultCode() == SQLITE_OK ? SQLITE_ERROR : statement.resultCode();
    m_status = {code, m_db.handle() ? QString::fromUtf8(sqlite3_errmsg(m_db.handle()))
                                    : QStringLiteral("no database")};
}

bool CDbWrite::readInt(const QByteArray& sql, int& value) {
    if (failed())
        return false;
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
        m_db.rollback();
        return m_status;
    }
    return m_db.commit();
}
