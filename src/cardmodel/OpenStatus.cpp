/*
 * Turns opening hours into a week of minute ranges and answers from it whether a place is open and
 * what its status line says. A week comes either from the card's Russian text or from the rows of
 * filial_hours, and rows() turns a week back into such rows. Input that cannot be read in full
 * yields no week instead of a partial one. isOpen() and statusText() lay the week out on one line
 * of minutes through timeline(), so ranges past midnight or past Sunday need no special case
 * there.
 */
#include "cardmodel/OpenStatus.h"

#include "text/WorkTime.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace COpenStatus {

namespace {

constexpr int kDay = 24 * 60;
constexpr int kWeek = 7 * kDay;

// Index 0 is Monday, as in Week; DirHours and Qt's dayOfWeek() count from 1, hence the shifts by
// one further down.
const char* const kDays[] = {"пн", "вт", "ср", "чт", "пт", "сб", "вс"};

int dayIndex(const QString& d) {
    for (int i = 0; i < 7; ++i)
        if (d == QString::fromUtf8(kDays[i]))
            return i;
    return -1;
}

// "пн", "пн-пт", "ср-пн" (round the week's end), "ежедневно".
std::optional<std::array<bool, 7>> parseDays(const QString& text) {
    std::array<bool, 7> days{};
    if (text == QStringLiteral("ежедневно")) {
        days.fill(true);
        return days;
    }
    const QStringList ends = text.split(QLatin1Char('-'));
    if (ends.size() > 2)
        return std::nullopt;
    const int a = dayIndex(ends[0]);
    const int b = ends.size() == 2 ? dayIndex(ends[1]) : a;
    if (a < 0 || b < 0)
        return std::nullopt;
    // The end is tested after the day is marked, so a single day works too. "сб-вт" marks 5, 6, 0
    // and 1.
    for (int d = a;; d = (d + 1) % 7) {
        days[d] = true;
        if (d == b)
            break;
    }
    return days;
}

std::optional<int> parseClock(const QString& text) {
    static const QRegularExpression kClock(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = kClock.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    // 24:00 is accepted as an end; parseSpans() refuses it as a start.
    if (h > 24 || min > 59 || (h == 24 && min > 0))
        return std::nullopt;
    return h * 60 + min;
}

// "09:00-18:00 и 19:00-23:00", "круглосуточно".
std::optional<std::vector<Span>> parseSpans(const QString& text) {
    if (text == QStringLiteral("круглосуточно"))
        return std::vector<Span>{{0, kDay}};
    std::vector<Span> spans;
    for (const QString& part : text.split(QStringLiteral(" и "))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        if (ends.size() != 2)
            return std::nullopt;
        const std::optional<int> from = parseClock(ends[0]);
        std::optional<int> to = parseClock(ends[1]);
        if (!from || !to || *from >= kDay)
            return std::nullopt;
        // An end not after its start lies on the next day: "20:00-02:00" becomes 1200 to 1560.
        // Equal times make a full 24 hours.
        if (*to <= *from)
            *to += kDay;
        spans.push_back({*from, *to});
    }
    return spans;
}

// Replaces what the days held, so a later part of the text wins over an earlier one.
void setDays(Week& week, const std::array<bool, 7>& days, const std::vector<Span>& spans) {
    for (int d = 0; d < 7; ++d)
        if (days[d])
            week[d] = spans;
}

// One ", "-separated part; "сб, вс выходной" comes as a lone "сб" first,
// kept in pending until the part that says "выходной".
bool parsePart(const QString& part, Week& week, std::array<bool, 7>& pending) {
    const qsizetype gap = part.indexOf(QLatin1Char(' '));
    const std::optional<std::array<bool, 7>> days = parseDays(gap < 0 ? part : part.left(gap));
    if (!days)
        return false;
    if (gap < 0) {
        for (int d = 0; d < 7; ++d)
            pending[d] = pending[d] || (*days)[d];
        return true;
    }
    const QString rest = part.mid(gap + 1);
    if (rest == QStringLiteral("выходной")) {
        setDays(week, *days, {});
        setDays(week, pending, {});
        pending = {};
        return true;
    }
    const std::optional<std::vector<Span>> spans = parseSpans(rest);
    // Waiting days may be followed by a day off but not by hours: "сб, вс 10:00-15:00" is refused,
    // and the whole text with it.
    if (!spans || std::any_of(pending.begin(), pending.end(), [](bool b) { return b; }))
        return false;
    setDays(week, *days, *spans);
    return true;
}

// A midnight that ends a range reads 24:00: 1440 gives "24:00", 0 gives "0:00", and 1560, two
// o'clock the next morning, "2:00".
QString clock(int minute) {
    const int m = minute % kDay;
    const int h = m == 0 && minute > 0 ? 24 : m / 60;
    return QStringLiteral("%1:%2").arg(h).arg(m % 60, 2, 10, QLatin1Char('0'));
}

// Every open range as minutes since Monday's midnight, the week before and
// after included so that ranges round the week's end are seen from both sides.
std::vector<Span> timeline(const Week& week) {
    std::vector<Span> out;
    // Sunday 20:00-02:00 runs from 9840 to 10200, past the week's 10080 minutes. Monday 01:00 is
    // minute 60 and is found open through the copy a week earlier, from -240 to 120.
    for (int shift = -kWeek; shift <= kWeek; shift += kWeek)
        for (int d = 0; d < 7; ++d)
            for (const Span& s : week[d])
                if (s.to > s.from)
                    out.push_back({shift + d * kDay + s.from, shift + d * kDay + s.to});
    return out;
}

bool roundTheClock(const Week& week) {
    return std::all_of(week.begin(), week.end(), [](const std::vector<Span>& day) {
        return std::any_of(day.begin(), day.end(),
                           [](const Span& s) { return s.from == 0 && s.to >= kDay; });
    });
}

} // namespace

// No value means that the hours are unknown, while a week of empty days means closed. Days that a
// readable text does not name stay empty and so count as closed.
std::optional<Week> weekFromCardText(const QString& cardText) {
    const QString text = cardText.simplified();
    Week week;
    if (text.isEmpty())
        return std::nullopt;
    if (text == QStringLiteral("закрыто"))
        return week;
    if (text == QStringLiteral("круглосуточно")) {
        week.fill({{0, kDay}});
        return week;
    }
    std::array<bool, 7> pending{};
    for (const QString& part : text.split(QStringLiteral(", ")))
        if (!parsePart(part, week, pending))
            return std::nullopt;
    // A lone day at the end that no "выходной" followed leaves its meaning open, so the text is
    // refused.
    if (std::any_of(pending.begin(), pending.end(), [](bool b) { return b; }))
        return std::nullopt;
    return week;
}

std::vector<DirHours> rows(const Week& week) {
    std::vector<DirHours> out;
    for (int d = 0; d < 7; ++d) {
        // A closed day gets a row from 0 to 0, because weekFromRows() takes a day without a row as
        // unknown and refuses the week.
        if (week[d].empty())
            out.push_back({d + 1, 0, 0});
        for (const Span& s : week[d])
            out.push_back({d + 1, s.from, s.to});
    }
    return out;
}

std::vector<DirHours> rowsFromWorkTime(const QString& workTime) {
    const std::optional<Week> week = weekFromCardText(CWorkTime(workTime).cardText());
    return week ? rows(*week) : std::vector<DirHours>{};
}

std::optional<Week> weekFromRows(const std::vector<DirHours>& rows) {
    if (rows.empty())
        return std::nullopt;
    Week week;
    std::array<bool, 7> named{};
    for (const DirHours& h : rows) {
        // The end may reach into the second day, for ranges past midnight. One row out of range
        // refuses the whole week.
        if (h.weekday < 1 || h.weekday > 7 || h.from < 0 || h.from > kDay || h.to < h.from ||
            h.to > 2 * kDay)
            return std::nullopt;
        named[h.weekday - 1] = true;
        // A row of no length names its day without opening it, which is how a closed day is
        // stored.
        if (h.to > h.from)
            week[h.weekday - 1].push_back({h.from, h.to});
    }
    // A week with days missing says nothing about those days.
    if (!std::all_of(named.begin(), named.end(), [](bool b) { return b; }))
        return std::nullopt;
    for (std::vector<Span>& day : week)
        std::sort(day.begin(), day.end(),
                  [](const Span& a, const Span& b) { return a.from < b.from; });
    return week;
}

bool isOpen(const Week& week, int weekday, int minute) {
    const int t = weekday * kDay + minute;
    const std::vector<Span> line = timeline(week);
    // The end is exclusive: with 09:00-18:00 the place is closed at 18:00 sharp.
    return std::any_of(line.begin(), line.end(),
                       [t](const Span& s) { return s.from <= t && t < s.to; });
}

QString statusText(const Week& week, int weekday, int minute) {
    // Must come before the search for an end: with ranges that join on without a gap, that search
    // would run to the end of the timeline and say "Открыто до 24:00".
    if (roundTheClock(week))
        return QStringLiteral("Круглосуточно");
    const int t = weekday * kDay + minute;
    const std::vector<Span> line = timeline(week);
    if (isOpen(week, weekday, minute)) {
        // Ranges that meet (a day until 24:00, the next from 0:00) run on.
        int end = t;
        // Passes repeat until none moves the end, which only grows, so the loop ends. Monday
        // 10:00-24:00 and Tuesday 0:00-3:00 take Monday evening's end from 1440 to 1620, shown as
        // "3:00".
        for (bool moved = true; moved;) {
            moved = false;
            for (const Span& s : line)
                if (s.from <= end && end < s.to) {
                    end = s.to;
                    moved = true;
                }
        }
        return QStringLiteral("Открыто до ") + clock(end);
    }
    int next = -1;
    for (const Span& s : line)
        if (s.from > t && (next < 0 || s.from < next))
            next = s.from;
    // The timeline holds the following week too, so nothing ahead means that the week has no open
    // range at all.
    if (next < 0)
        return QStringLiteral("Закрыто");
    const int day = next / kDay;
    QString when;
    // day is not reduced to the week: for a place open on Mondays alone, next Monday is day 7 and
    // not 0, so on Monday evening the weekday is still named.
    if (day != weekday) {
        const int d = day % 7;
        // "во вт", as Russian says it before a "в".
        when = (d == 1 ? QStringLiteral("во ") : QStringLiteral("в ")) +
               QString::fromUtf8(kDays[d]) + QLatin1Char(' ');
    }
    // The remainder makes an opening at midnight 0, which clock() writes as "0:00" and not
    // "24:00".
    return QStringLiteral("Закрыто · откроется ") + when + QStringLiteral("в ") +
           clock(next % kDay);
}

QString statusText(const Week& week, const QDateTime& local) {
    return statusText(week, local.date().dayOfWeek() - 1,
                      local.time().hour() * 60 + local.time().minute());
}

bool isOpen(const Week& week, const QDateTime& local) {
    return isOpen(week, local.date().dayOfWeek() - 1,
                  local.time().hour() * 60 + local.time().minute());
}

CDbValue<bool> hasTable(CDatabase& db) {
    const CDbValue<int> n = db.readInt("select count(*) from sqlite_master where type = 'table' "
                                       "and name = 'filial_hours';");
    return {n.status(), n.value() > 0, n.found()};
}

CDbValue<Week> read(CDatabase& db, int filialId) {
    const CDbValue<bool> table = hasTable(db);
    // A directory without the table has no hours as data, which is an ok status with nothing
    // found, not a failure.
    if (!table.ok() || !table.value())
        return {table.status(), {}, false};
    std::vector<DirHours> got;
    const CDbStatus status =
        db.read(CDatabase::format("select weekday, from_minute, to_minute from filial_hours "
                                  "where filial_id = %d;",
                                  filialId),
                [&](const CDbRow& r) {
                    got.push_back({r.toInt(0), r.toInt(1), r.toInt(2)});
                });
    // Rows that make no valid week also leave the status ok, with nothing found.
    const std::optional<Week> week = status.ok() ? weekFromRows(got) : std::nullopt;
    return {status, week.value_or(Week{}), week.has_value()};
}

} // namespace COpenStatus
