#pragma once

#include <QDate>
#include <QString>
#include <optional>

// OpenStreetMap opening_hours in its common forms turned into the
// directory's work-time value "card text|short hours|day mask": "Mo-Fr
// 09:00-18:00; Sa 10:00-16:00" gives "пн-пт 09:00-18:00, сб 10:00-16:00|9-18|63".
// Understood: "24/7"; rules separated by ";" or by "," before the next
// rule's days (a later rule replaces the days it names); day lists and
// ranges (Mo-Fr, Mo-Su, Mo,We,Fr, Fr-Mo, also Пн-Пт, and "Mo-Fr:"); one or
// several time ranges per rule, ranges past midnight; "off" and "closed";
// public and school holiday rules ("PH off", "PH 10:00-16:00", "Mo-Fr,PH"),
// which the directory has no place for and are left out; month ranges ("May-
// Sep Mo-Su 10:00-22:00"), a rule holding when today's month is in them.
// Anything else (weeks, sunrise, comments, open ends) is not understood:
// nullopt.
namespace COpeningHours {
std::optional<QString> workTime(const QString& openingHours,
                                const QDate& today = QDate::currentDate());
} // namespace COpeningHours
