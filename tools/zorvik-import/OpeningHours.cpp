#include "OpeningHours.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <vector>

namespace {

struct Span {
    int from = 0; // minutes since midnight
    int to = 0;   // may be past 24:00 for a range past midnight
    bool operator==(const Span&) const = default;
};

using Day = std::vector<Span>;
using Week = std::array<Day, 7>; // Monday first

const char* const kOsmDays[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
const char* const kRuDays[] = {"пн", "вт", "ср", "чт", "пт", "сб", "вс"};

int dayIndex(const QString& d) {
    for (int i = 0; i < 7; ++i)
        if (d.compare(QLatin1String(kOsmDays[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// "Mo-Fr,Su": the days it names; empty on a word that is not a day.
std::optional<std::array<bool, 7>> parseDays(const QString& text) {
    std::array<bool, 7> days{};
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.split(QLatin1Char('-'));
        if (ends.size() > 2)
            return std::nullopt;
        const int a = dayIndex(ends[0].trimmed());
        const int b = ends.size() == 2 ? dayIndex(ends[1].trimmed()) : a;
        if (a < 0 || b < 0)
            return std::nullopt;
        for (int d = a;; d = (d + 1) % 7) {
            days[d] = true;
            if (d == b)
                break;
        }
    }
    return days;
}

std::optional<int> parseTime(const QString& text) {
    static const QRegularExpression kTime(QStringLiteral("^(\\d{1,2})[:.](\\d{2})$"));
    const QRegularExpressionMatch m = kTime.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    if (h > 48 || min > 59)
        return std::nullopt;
    return h * 60 + min;
}

std::optional<Day> parseSpans(const QString& text) {
    Day day;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.split(QLatin1Char('-'));
        if (ends.size() != 2)
            return std::nullopt;
        const std::optional<int> from = parseTime(ends[0]);
        std::optional<int> to = parseTime(ends[1]);
        if (!from || !to)
            return std::nullopt;
        if (*to <= *from)
            *to += 24 * 60;
        day.push_back({*from, *to});
    }
    if (day.empty())
        return std::nullopt;
    return day;
}

QString clock(int minutes) {
    const int m = minutes % (24 * 60);
    // A range that ends at midnight ends at 24:00, as people write it.
    const int h = minutes == 24 * 60 ? 24 : m / 60;
    return QStringLiteral("%1:%2")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m % 60, 2, 10, QLatin1Char('0'));
}

QString dayText(const Day& day) {
    if (day.size() == 1 && day[0].from == 0 && day[0].to == 24 * 60)
        return QStringLiteral("круглосуточно");
    QStringList spans;
    for (const Span& s : day)
        spans << clock(s.from) + QLatin1Char('-') + clock(s.to);
    return spans.join(QStringLiteral(" и "));
}

// "9-18": the first and last hour of a day, as the list's strip shows it.
QString shortText(const Day& day) {
    const int from = day.front().from / 60;
    int to = day.back().to;
    to = to % 60 ? to / 60 + 1 : to / 60;
    if (to > 24)
        to -= 24;
    return QStringLiteral("%1-%2").arg(from).arg(to);
}

bool parseRule(const QString& rule, Week& week) {
    static const QRegularExpression kSpace(QStringLiteral("\\s+"));
    QStringList words = rule.trimmed().split(kSpace, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    // Public and school holidays: the directory has no place for them.
    if (words[0].startsWith(QLatin1String("PH")) || words[0].startsWith(QLatin1String("SH")))
        return words.size() == 2 &&
               (words[1] == QLatin1String("off") || words[1] == QLatin1String("closed"));
    std::array<bool, 7> days;
    days.fill(true);
    const bool shut = words.size() == 1 &&
                      (words[0] == QLatin1String("off") || words[0] == QLatin1String("closed"));
    if (words[0].at(0).isLetter() && !shut) {
        const std::optional<std::array<bool, 7>> named = parseDays(words.takeFirst());
        if (!named)
            return false;
        days = *named;
    }
    const QString rest = words.join(QString());
    Day day;
    if (rest == QLatin1String("off") || rest == QLatin1String("closed")) {
        // stays empty: closed on these days
    } else if (rest == QLatin1String("24/7")) {
        day.push_back({0, 24 * 60});
    } else {
        const std::optional<Day> spans = parseSpans(rest);
        if (!spans)
            return false;
        day = *spans;
    }
    for (int d = 0; d < 7; ++d)
        if (days[d])
            week[d] = day;
    return true;
}

} // namespace

namespace COpeningHours {

std::optional<QString> workTime(const QString& openingHours) {
    const QString text = openingHours.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    Week week;
    if (text == QLatin1String("24/7")) {
        for (Day& d : week)
            d.push_back({0, 24 * 60});
    } else {
        for (const QString& rule : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!parseRule(rule, week))
                return std::nullopt;
    }

    int mask = 0;
    for (int d = 0; d < 7; ++d)
        if (!week[d].empty())
            mask |= 1 << d;

    // Runs of days with the same hours, in week order.
    QStringList parts;
    QStringList closed;
    int firstOpen = -1;
    for (int d = 0; d < 7;) {
        int e = d;
        while (e + 1 < 7 && week[e + 1] == week[d])
            ++e;
        const QString days = d == e ? QString::fromUtf8(kRuDays[d])
                                    : QString::fromUtf8(kRuDays[d]) + QLatin1Char('-') +
                                          QString::fromUtf8(kRuDays[e]);
        if (week[d].empty()) {
            closed << days;
        } else {
            if (firstOpen < 0)
                firstOpen = d;
            parts << (d == 0 && e == 6 ? (dayText(week[d]) == QStringLiteral("круглосуточно")
                                              ? QString()
                                              : QStringLiteral("ежедневно "))
                                       : days + QLatin1Char(' ')) +
                         dayText(week[d]);
        }
        d = e + 1;
    }
    if (firstOpen < 0)
        return QStringLiteral("закрыто||0");
    if (!closed.isEmpty())
        parts << closed.join(QStringLiteral(", ")) + QStringLiteral(" выходной");
    return parts.join(QStringLiteral(", ")) + QLatin1Char('|') + shortText(week[firstOpen]) +
           QLatin1Char('|') + QString::number(mask);
}

} // namespace COpeningHours
