#pragma once

#include "data/Database.h"
#include "data/DirectoryModel.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// Whether a filial is open at a given local time, and the line that says so.
// The hours come from filial_hours (DirHours rows); the tools make those rows
// from the card text of work_time, the one form both of them write, so the
// rows always agree with what the card shows.
namespace COpenStatus {

struct Span {
    int from = 0; // minutes since the day's midnight
    int to = 0;   // past 1440 when the range runs past midnight
    bool operator==(const Span&) const = default;
};
// Monday first; an empty day is a day off.
using Week = std::array<std::vector<Span>, 7>;

// "пн-пт 09:00-18:00, сб 10:00-16:00, вс выходной", "ежедневно 10:00-22:00",
// "круглосуточно", "закрыто": the week it describes. Days it does not name
// are days off. Nothing when any part is not understood: unknown hours are
// never taken for closed ones.
std::optional<Week> weekFromCardText(const QString& cardText);
std::vector<DirHours> rows(const Week& week);
// The rows of a whole work_time value ("card text|short|mask"); none when its
// card text is not understood.
std::vector<DirHours> rowsFromWorkTime(const QString& workTime);
// Nothing when the rows do not describe a week (none, or a weekday out of
// 1..7, or minutes out of range).
std::optional<Week> weekFromRows(const std::vector<DirHours>& rows);

// weekday 0 Monday ... 6 Sunday, minute 0..1439.
bool isOpen(const Week& week, int weekday, int minute);
// "Открыто до 21:00", "Закрыто · откроется в 9:00", "Закрыто · откроется в
// пн в 10:00", "Круглосуточно", or "Закрыто" for a week without open hours.
QString statusText(const Week& week, int weekday, int minute);
QString statusText(const Week& week, const QDateTime& local);
bool isOpen(const Week& week, const QDateTime& local);

// Whether the directory has filial_hours at all.
[[nodiscard]] CDbValue<bool> hasTable(CDatabase& db);
// The filial's week; found() false when its hours are unknown (no table,
// no rows, rows that make no week).
[[nodiscard]] CDbValue<Week> read(CDatabase& db, int filialId);

} // namespace COpenStatus
