#pragma once

#include "data/DbStatus.h"

#include <QString>

// Everything the database update says to the user, in one place so the
// dialog and the command-line tool say the same.
namespace CUpdateTexts {
inline const QString kConfirm = QStringLiteral(
    "После обновления базы данных потребуется перезапуск программы. Вы готовы продолжить?");
inline const QString kPhaseStructure = QStringLiteral("Обновление структуры БД:");
inline const QString kPhaseRatings = QStringLiteral("Обновление рейтингов:");
inline const QString kPhaseNotes = QStringLiteral("Обновление заметок:");
inline const QString kDeleteQuestion = QStringLiteral("Удалить файл обновлений базы данных?");
inline const QString kDone =
    QStringLiteral("Обновление базы данных успешно завершено. Требуется перезапустить программу.");

// The update could not be written: the cause, and that nothing changed.
inline QString notWritten(const CDbStatus& status) {
    return QStringLiteral("Обновление базы данных не выполнено: ") + status.cause() +
           QStringLiteral(". База данных осталась без изменений, файл обновления сохранён.");
}
inline QString damaged(const QString& path) {
    return QStringLiteral("Файл ") + path +
           QStringLiteral(" поврежден или не является обновлением базы данных Zorvik");
}
inline QString notFound(const QString& path) {
    return QStringLiteral("Файл ") + path + QStringLiteral(" не найден");
}
inline QString cannotOpen(const QString& path) {
    return QStringLiteral("Не удалось открыть файл ") + path + QStringLiteral(" для чтения");
}
inline QString notRegular(const QString& path) {
    return QStringLiteral("Файл ") + path +
           QStringLiteral(" не является обычным файлом и не может быть обновлением базы данных "
                          "Zorvik");
}
// timeLimitSeconds > 0: a statement ran over that limit; 0: the program was
// asked to end. phaseLabel: the label of the phase that was running; the
// whole update has been undone.
inline QString stopped(const QString& phaseLabel, int timeLimitSeconds) {
    QString phase = phaseLabel;
    if (phase.endsWith(QLatin1Char(':')))
        phase.chop(1);
    const QString why =
        timeLimitSeconds > 0
            ? QStringLiteral("оператор выполнялся дольше %1 с").arg(timeLimitSeconds)
            : QStringLiteral("программу попросили завершиться");
    return QStringLiteral("Обновление базы данных остановлено: ") + why +
           QStringLiteral(" (этап «") + phase +
           QStringLiteral("»). База данных осталась без изменений, файл обновления сохранён.");
}
inline QString cannotRead(const QString& path) {
    return QStringLiteral("Ошибка чтения файла ") + path;
}
inline QString lineTooLong(const QString& path) {
    return QStringLiteral("Строка файла ") + path +
           QStringLiteral(" слишком длинная и пропущена: не хватает памяти");
}
} // namespace CUpdateTexts
