#pragma once

#include "data/DbStatus.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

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
inline QString stopped(const QString& phaseLabel, int timeLimitSeconds, bool byUser = false) {
    QString phase = phaseLabel;
    if (phase.endsWith(QLatin1Char(':')))
        phase.chop(1);
    const QString why =
        timeLimitSeconds > 0
            ? QStringLiteral("оператор выполнялся дольше %1 с").arg(timeLimitSeconds)
        : byUser ? QStringLiteral("его остановил пользователь")
                 : QStringLiteral("программу попросили завершиться");
    return QStringLiteral("Обновление базы данных остановлено: ") + why +
           QStringLiteral(" (этап «") + phase +
           QStringLiteral("»). База данных осталась без изменений, файл обновления сохранён.");
}
inline const QString kAgainQuestion =
    QStringLiteral("Это обновление уже установлено. Установить ещё раз?");
inline const QString kLineHoldsNul = QStringLiteral("строка содержит символ NUL");
inline const QString kReplayDiffers =
    QStringLiteral("после обновления оценки и заметки пользователя не совпадают с сохранёнными");
inline QString lineTooLongCause() {
    return QStringLiteral("строка слишком длинная, не хватает памяти");
}
// The update ran, but some of its lines did not: which, and why.
inline QString failedLines(int failed, const QList<QPair<int, QString>>& named) {
    QString text =
        QStringLiteral("Обновление установлено, но строк файла с ошибкой: %1.").arg(failed);
    for (const auto& [line, cause] : named)
        text += QStringLiteral("\nСтрока %1: %2").arg(line).arg(cause);
    if (named.size() < failed)
        text += QStringLiteral("\n…");
    return text;
}
// The directory would lack what the program reads: the update is undone.
inline QString schemaBroken(const QStringList& missing) {
    return QStringLiteral("Обновление базы данных не выполнено: после него в базе данных нет "
                          "нужных таблиц или столбцов (") +
           missing.mid(0, 10).join(QStringLiteral(", ")) +
           QStringLiteral("). База данных осталась без изменений, файл обновления сохранён.");
}
// A database file of the folder cannot take an update; nothing ran.
inline QString unusable(const QString& path, const QString& why) {
    return QStringLiteral("Обновление базы данных не выполнено: файл ") + path +
           QStringLiteral(" ") + why + QStringLiteral(". База данных осталась без изменений.");
}
inline QString journalUnreadable(const CDbStatus& status) {
    return QStringLiteral("Обновление базы данных не выполнено: не удалось прочитать оценки и "
                          "заметки пользователя из local.db (") +
           status.message +
           QStringLiteral("). База данных осталась без изменений, файл обновления сохранён.");
}
inline QString replayFailed(const CDbStatus& status) {
    return QStringLiteral("Обновление базы данных не выполнено: не удалось заново применить "
                          "оценки и заметки пользователя (") +
           status.message +
           QStringLiteral("). База данных осталась без изменений, файл обновления сохранён.");
}
// The commit failed and SQLite could not finish undoing it: the next open
// of the files completes it.
inline QString notWrittenJournalLeft(const CDbStatus& status) {
    return QStringLiteral("Обновление базы данных не выполнено: ") + status.cause() +
           QStringLiteral(". Изменения будут отменены при следующем открытии базы данных, файл "
                          "обновления сохранён.");
}
inline QString cannotRead(const QString& path) {
    return QStringLiteral("Ошибка чтения файла ") + path;
}
inline QString lineTooLong(const QString& path) {
    return QStringLiteral("Строка файла ") + path +
           QStringLiteral(" слишком длинная и пропущена: не хватает памяти");
}
} // namespace CUpdateTexts
