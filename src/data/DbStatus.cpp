/*
 * Sorts a stored SQLite result code into busy, refused or neither and picks the Russian phrase
 * that ends an error message, working from the status alone without a connection.
 */
#include "data/DbStatus.h"

#include <sqlite3.h>

bool CDbStatus::busy() const {
    // The low byte is the primary code, so extended variants count too: SQLITE_BUSY_SNAPSHOT is
    // 517, and 517 & 0xff gives 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool CDbStatus::refused() const {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_PERM:
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
        return true;
    default:
        return false;
    }
}

QString CDbStatus::cause() const {
    if (busy())
        return QStringLiteral("база данных занята другой программой");
    // A bound the directory keeps (the street map's) names itself.
    if (code == SQLITE_CONSTRAINT_CHECK && !message.isEmpty())
        return message;
    // Compared whole, since the low byte alone would be plain SQLITE_ABORT.
    if (code == SQLITE_ABORT_ROLLBACK)
        return QStringLiteral("оператор файла обновления отменил обновление");
    if ((code & 0xff) == SQLITE_FULL)
        return QStringLiteral("на диске нет места");
    if ((code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_PERM)
        return QStringLiteral("файл базы данных открыт только для чтения");
    return QStringLiteral("диск отказал в записи");
}
