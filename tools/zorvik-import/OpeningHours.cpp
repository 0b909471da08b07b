#include "OpeningHours.h"

#include <QDate>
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

// Mappers write the days in English, and now and then in Russian.
int dayIndex(const QString& d) {
    for (int i = 0; i < 7; ++i)
        if (d.compare(QLatin1String(kOsmDays[i]), Qt::CaseInsensitive) == 0 ||
            d.compare(QString::fromUtf8(kRuDays[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool isHoliday(const QString& word) {
    return word == QLatin1String("PH") || word == QLatin1String("SH");
}

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int monthIndex(const QString& m) {
    for (int i = 0; i < 12; ++i)
        if (m.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// "May-Sep", "Dec,Jan-Feb": whether it names the month (0 = January);
// nothing when the word is not a list of months.
std::optional<bool> monthsInclude(const QString& text, int month) {
    bool in = false;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.split(QLatin1Char('-'));
        if (ends.size() > 2)
            return std::nullopt;
        const int a = monthIndex(ends[0]);
        const int b = ends.size() == 2 ? monthIndex(ends[1]) : a;
        if (a < 0 || b < 0)
            return std::nullopt;
        for (int m = a;; m = (m + 1) % 12) {
            in = in || m == month;
            if (m == b)
                break;
        }
    }
    return in;
}

// "Mo-Fr,Su": the days it names; empty on a word that is not a day.
std::optional<std::array<bool, 7>> parseDays(const QString& text) {
    std::array<bool, 7> days{};
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // "Mo-Fr,PH": the holidays have no place in the directory.
        if (isHoliday(part))
            continue;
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

bool parseRule(const QString& rule, Week& week, int month, bool* applied) {
    static const QRegularExpression kSpace(QStringLiteral("\\s+"));
    QStringList words = rule.trimmed().split(kSpace, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    // A season: the rule holds in the months it names, and the directory
    // shows the hours of the month it is written in.
    if (const std::optional<bool> season = monthsInclude(words[0], month)) {
        if (!*season)
            return true;
        words.removeFirst();
        if (words.isEmpty())
            return false;
    }
    // Public and school holidays alone ("PH off", "PH 10:00-16:00"): the
    // directory has no place for them.
    if (isHoliday(words[0]))
        return true;
    // "Mo-Fr:" is a common slip for "Mo-Fr".
    if (words[0].endsWith(QLatin1Char(':')) && words[0].at(0).isLetter())
        words[0].chop(1);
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
    *applied = true;
    return true;
}

// The week an opening_hours value describes; nothing when it is not
// understood or none of its rules applies this month.
std::optional<Week> weekOf(QString text, int month) {
    // Dashes as typed on a phone; a comma after a time or "off" that goes on
    // with days begins a new rule, as a semicolon does ("Mo-Fr 10:00-19:00,
    // Sa 11:00-17:00"), while a comma between days lists them.
    text.replace(QChar(0x2013), QLatin1Char('-')).replace(QChar(0x2014), QLatin1Char('-'));
    static const QRegularExpression kRuleComma(
        QStringLiteral("(?<=\\d|off|closed)\\s*,\\s*(?=(?:Mo|Tu|We|Th|Fr|Sa|Su|PH|SH)\\b)"));
    text.replace(kRuleComma, QStringLiteral(";"));
    Week week;
    if (text == QLatin1String("24/7")) {
        for (Day& d : week)
            d.push_back({0, 24 * 60});
        return week;
    }
    // Rules of other seasons alone say nothing about today.
    bool applied = false;
    for (const QString& rule : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!parseRule(rule, week, month, &applied))
            return std::nullopt;
    if (!applied)
        return std::nullopt;
    return week;
}

} // namespace

namespace COpeningHours {

std::optional<QString> workTime(const QString& openingHours, const QDate& today) {
    const QString text = openingHours.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const int month = today.isValid() ? today.month() - 1 : 0;
    const std::optional<Week> parsed = weekOf(text, month);
    if (!parsed)
        return std::nullopt;
    const Week& week = *parsed;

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
