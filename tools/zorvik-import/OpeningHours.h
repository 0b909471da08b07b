#pragma once

#include <QString>
#include <optional>

// OpenStreetMap opening_hours in its common forms turned into the
// directory's work-time value "card text|short hours|day mask": "Mo-Fr
// 09:00-18:00; Sa 10:00-16:00" gives "пн-пт 09:00-18:00, сб 10:00-16:00|9-18|63".
// Understood: "24/7"; rules separated by ";" (a later rule replaces the days
// it names); day lists and ranges (Mo-Fr, Mo,We,Fr, Fr-Mo); one or several
// time ranges per rule, ranges past midnight; "off" and "closed"; public
// holiday rules ("PH off"), which the directory has no place for and are
// left out. Anything else (months, weeks, sunrise, comments) is not
// understood: nullopt.
namespace COpeningHours {
std::optional<QString> workTime(const QString& openingHours);
} // namespace COpeningHours
