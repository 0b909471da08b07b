/*
 * Builds the Russian sentences shown when a write, the opening of the database or a read fails.
 * Each function only fits a cause, path or list of names into a fixed sentence and returns it.
 * Write failures use the status's own cause, opening failures prefer SQLite's message where there
 * is one, and read failures go through a sorting by result code.
 */
#include "text/DbTexts.h"

#include "data/ConnectionHardening.h"

#include <sqlite3.h>

namespace CWriteTexts {

QString notSaved(const CDbStatus& status) {
    return QStringLiteral("Изменения не сохранены: %1. Попробуйте сохранить ещё раз.")
        .arg(status.cause());
}

QString favouriteNotAdded(const CDbStatus& status) {
    return QStringLiteral("Не удалось добавить в \"Избранное\": %1.").arg(status.cause());
}

QString favouriteNotRemoved(const CDbStatus& status) {
    return QStringLiteral("Не удалось удалить из \"Избранного\": %1.").arg(status.cause());
}

QString historyNotRecorded(const CDbStatus& status) {
    return QStringLiteral("Не удалось записать карточку в список просмотренных: %1.")
        .arg(status.cause());
}

} // namespace CWriteTexts

namespace CDbPathTexts {

QString tooLong(const QString& path) {
    return QStringLiteral("Путь к файлу базы данных %1 слишком длинный: SQLite открывает файлы с "
                          "путём не длиннее %2 байт, а этот путь занимает %3 байт. Перенесите "
                          "базу данных в папку с более коротким путём.")
        .arg(path)
        .arg(CDbPathLimit::maxBytes())
        .arg(CDbPathLimit::bytes(path));
}

namespace {
// Begins with a blank because it follows a finished sentence. It is held as UTF-8 bytes, so it
// must pass through fromUtf8 to become text.
const char* const kTryUpdate = " Попробуйте обновить базу данных в окне 'Настройки'";
}

QString notAttached(const QString& folder, const CDbStatus& status) {
    // Both values go in with one arg call, so a "%2" inside the folder's name is not taken for a
    // placeholder.
    return QStringLiteral("Не удалось открыть файлы local.db и st.db в папке %1 (%2).")
               .arg(folder, status.message.isEmpty() ? status.cause() : status.message) +
           QString::fromUtf8(kTryUpdate);
}

// At most ten names are listed and the rest counted: 13 missing names show ten and " и ещё 3",
// while exactly ten get no tail.
QString incomplete(const QStringList& missing) {
    QString names = missing.mid(0, 10).join(QStringLiteral(", "));
    if (missing.size() > 10)
        names += QStringLiteral(" и ещё %1").arg(missing.size() - 10);
    return QStringLiteral("В базе данных нет нужных таблиц или столбцов (%1).").arg(names) +
           QString::fromUtf8(kTryUpdate);
}

QString unreadable(const CDbStatus& status) {
    return QStringLiteral("Не удалось прочитать базу данных (%1).")
               .arg(status.message.isEmpty() ? status.cause() : status.message) +
           QString::fromUtf8(kTryUpdate);
}

} // namespace CDbPathTexts

namespace CReadTexts {

// The phrases have no capital or full stop, since the callers below set them between a colon and a
// full stop.
QString cause(const CDbStatus& status) {
    if (status.busy())
        return status.cause();
    // SQLite keeps the primary code in the low byte of an extended one: SQLITE_IOERR_READ is 266,
    // and 266 & 0xff is 10, SQLITE_IOERR.
    switch (status.code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("файл базы данных повреждён");
    case SQLITE_IOERR:
        return QStringLiteral("диск отказал в чтении");
    case SQLITE_NOMEM:
        return QStringLiteral("не хватает памяти");
    default:
        break;
    }
    // The directory lacks what the search reads (a damaged or foreign file).
    for (const auto& [sqlite, said] :
         {std::pair{QLatin1String("no such table: "), QStringLiteral("в базе данных нет таблицы ")},
          std::pair{QLatin1String("no such column: "),
                    QStringLiteral("в базе данных нет столбца ")}}) {
        // SQLite reports both cases under its general error code, so only the message tells them
        // apart. The English prefix is replaced and the name after it kept.
        if (status.message.startsWith(sqlite))
            return said + status.message.mid(sqlite.size());
    }
    return status.message.isEmpty() ? QStringLiteral("ошибка базы данных") : status.message;
}

QString searchFailed(const CDbStatus& status) {
    return QStringLiteral("Поиск не выполнен: %1.").arg(cause(status));
}

QString listsUnread(const CDbStatus& status) {
    return QStringLiteral("Списки для поиска не прочитаны: %1.").arg(cause(status));
}

} // namespace CReadTexts
