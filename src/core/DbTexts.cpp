/*
 * Builds the Russian sentences shown for failed writes and for a database path that is too long.
 * The functions only format text; the write texts take their reason from the status handed in.
 */
#include "core/DbTexts.h"

#include "data/ConnectionHardening.h"

namespace CWriteTexts {

QString notSaved(const CDbStatus& status) {
    // The cause lands before a full stop, here and in the texts below, so it must read as a
    // fragment without its own.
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
    // Each arg() fills the lowest marker left, so the calls must keep this order: path, limit,
    // actual length.
    return QStringLiteral("Путь к файлу базы данных %1 слишком длинный: SQLite открывает файлы с "
                          "путём не длиннее %2 байт, а этот путь занимает %3 байт. Перенесите "
                          "базу данных в папку с более коротким путём.")
        .arg(path)
        .arg(CDbPathLimit::maxBytes())
        .arg(CDbPathLimit::bytes(path));
}

} // namespace CDbPathTexts
