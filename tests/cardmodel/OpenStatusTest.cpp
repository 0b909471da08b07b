/*
 * Checks how opening hours become a week and how a week answers whether a filial is open at a
 * given minute. A week comes either from the card's text or from rows of the filial_hours table,
 * and rows() turns one back into table form, so the tests can run the path in both directions.
 * Throughout, hours that cannot be understood must come out as unknown, which callers can tell
 * from closed.
 */
#include "cardmodel/OpenStatus.h"
#include "CitySession.h"
#include "data/DirectorySchema.h"

namespace {

using COpenStatus::Week;

// Labels for the failure trace, indexed like the weekday of the cases, with Monday at 0.
const char* const kNames[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};

// The card texts both tools write, at chosen times (weekday 0 Monday).
TEST(OpenStatus, CardTextAtATime) {
    // A range includes its first minute but not its last, so 21:00 is already closed. Day ranges
    // may wrap round the week, as "вс-чт" and "ср-пн" do, and a day listed without times shares
    // what follows it: "сб, вс выходной" closes both. The next opening names its day unless it is
    // today, and a range ending at midnight reads as 24:00.
    const struct {
        const char* card;
        int weekday;
        const char* time;
        const char* status;
    } cases[] = {
        {"пн-пт 09:00-21:00, сб 10:00-16:00, вс выходной", 0, "12:00", "Открыто до 21:00"},
        {"пн-пт 09:00-21:00, сб 10:00-16:00, вс выходной", 0, "08:59",
         "Закрыто · откроется в 9:00"},
        {"пн-пт 09:00-21:00, сб 10:00-16:00, вс выходной", 0, "21:00",
         "Закрыто · откроется во вт в 9:00"},
        {"пн-пт 09:00-21:00, сб 10:00-16:00, вс выходной", 4, "22:00",
         "Закрыто · откроется в сб в 10:00"},
        // Sunday: the next opening is in the next week.
        {"пн-пт 09:00-21:00, сб 10:00-16:00, вс выходной", 6, "12:00",
         "Закрыто · откроется в пн в 9:00"},
        {"пн-пт 10:00-19:00, сб, вс выходной", 5, "12:00", "Закрыто · откроется в пн в 10:00"},
        // Past midnight: Friday's and Saturday's ranges run into the next day.
        {"вс-чт 12:00-00:00, пт-сб 12:00-02:00", 5, "01:30", "Открыто до 2:00"},
        {"вс-чт 12:00-00:00, пт-сб 12:00-02:00", 6, "01:59", "Открыто до 2:00"},
        {"вс-чт 12:00-00:00, пт-сб 12:00-02:00", 6, "23:00", "Открыто до 24:00"},
        {"вс-чт 12:00-00:00, пт-сб 12:00-02:00", 0, "00:30", "Закрыто · откроется в 12:00"},
        {"ср-пн 10:30-18:00, вт выходной", 1, "11:00", "Закрыто · откроется в ср в 10:30"},
        {"пн-пт 09:00-13:00 и 14:00-18:00", 2, "13:30", "Закрыто · откроется в 14:00"},
        {"ежедневно 9:00-23:00", 6, "22:59", "Открыто до 23:00"},
        {"круглосуточно", 6, "03:00", "Круглосуточно"},
        {"ежедневно круглосуточно", 2, "00:00", "Круглосуточно"},
        {"пн-пт круглосуточно, сб-вс выходной", 4, "23:00", "Открыто до 24:00"},
        {"закрыто", 3, "12:00", "Закрыто"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " " + kNames[c.weekday] + " " + c.time);
        const std::optional<Week> week = COpenStatus::weekFromCardText(QString::fromUtf8(c.card));
        // The week is dereferenced below, so the test has to stop here if the text was not
        // understood.
        ASSERT_TRUE(week);
        const QTime t = QTime::fromString(QString::fromLatin1(c.time), QStringLiteral("HH:mm"));
        // Times are counted in minutes of the day, so 13:30 is 810.
        const int minute = t.hour() * 60 + t.minute();
        const QString status = COpenStatus::statusText(*week, c.weekday, minute);
        EXPECT_EQ(status.toStdString(), std::string(c.status));
        // The yes-or-no answer and the sentence must agree: the two texts for an open filial go
        // with true and the rest with false.
        EXPECT_EQ(COpenStatus::isOpen(*week, c.weekday, minute),
                  status.startsWith(QStringLiteral("Открыто")) ||
                      status == QStringLiteral("Круглосуточно"));
        // What the tools write is read back as the same week.
        EXPECT_EQ(COpenStatus::weekFromRows(COpenStatus::rows(*week)), week);
    }
}

// Unknown hours are never closed ones.
TEST(OpenStatus, TextsNotUnderstoodAreUnknown) {
    // One unreadable part makes the whole text unknown: times without minutes, an hour past 24,
    // days that no hours follow, or words left over at the end. Keeping the part that was
    // understood would show wrong hours as certain.
    for (const char* text :
         {"", "по договорённости", "пн-пт 9-18", "пн-пт 09:00-25:00", "сб, вс",
          "пн-пт 09:00-18:00, сб", "Mo-Fr 09:00-18:00", "пн-пт 09:00-18:00 по записи"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(COpenStatus::weekFromCardText(QString::fromUtf8(text)));
    }
}

TEST(OpenStatus, RowsThatMakeNoWeekAreUnknown) {
    const std::vector<DirHours> allDays =
        COpenStatus::rows(*COpenStatus::weekFromCardText(QStringLiteral("ежедневно 10:00-20:00")));
    std::vector<DirHours> noSunday = allDays;
    // Without its last row the week has a day that nothing is known about, which is not the same
    // as a day off.
    noSunday.pop_back();
    std::vector<DirHours> badDay = allDays;
    // Rows number the days from 1, unlike the weekday given to statusText, so 8 is outside the
    // week.
    badDay[0].weekday = 8;
    std::vector<DirHours> backwards = allDays;
    // From 600 to 500 is 10:00 to 8:20, a range that ends before it starts.
    backwards[0] = {1, 600, 500};
    for (const auto& rows : {std::vector<DirHours>{}, noSunday, badDay, backwards})
        EXPECT_FALSE(COpenStatus::weekFromRows(rows));
}

class OpenStatusReadTest : public CitySessionTest {};

TEST_F(OpenStatusReadTest, DirectoryWithoutTheTableHasUnknownHours) {
    // The filial's own text has readable hours, yet read() must not fall back on it: hours come
    // from the table or are unknown.
    m_city.filial({.id = 1, .name = "Аптека", .workTime = "ежедневно 09:00-21:00|9-21|127"});
    const CDbValue<Week> week = COpenStatus::read(db(), 1);
    // A directory without the table is no failure, so the result is ok but not found.
    EXPECT_TRUE(week.ok());
    EXPECT_FALSE(week.found());
    EXPECT_TRUE(COpenStatus::hasTable(db()).ok());
    EXPECT_FALSE(COpenStatus::hasTable(db()).value());
}

TEST_F(OpenStatusReadTest, WeekFromTheTable) {
    // The fixture's directory starts without this table, as the test above relies on, so it has to
    // be created first.
    m_city.main(CDirectorySchema::hoursTableSql());
    const std::optional<Week> week =
        COpenStatus::weekFromCardText(QStringLiteral("пн-сб 10:00-22:00, вс выходной"));
    // Goes through the same rows() that the round trip above checks; the closed Sunday has to
    // survive the table as well.
    for (const DirHours& h : COpenStatus::rows(*week))
        m_city.main(QStringLiteral("insert into filial_hours values(7, %1, %2, %3);")
                        .arg(h.weekday)
                        .arg(h.from)
                        .arg(h.to));
    m_city.main(QStringLiteral("insert into filial_hours values(8, 1, 600, 1200);"));
    const CDbValue<Week> seven = COpenStatus::read(db(), 7);
    ASSERT_TRUE(seven.found());
    EXPECT_EQ(seven.value(), *week);
    // Monday alone says nothing of the other days; a filial without rows is unknown.
    EXPECT_FALSE(COpenStatus::read(db(), 8).found());
    EXPECT_FALSE(COpenStatus::read(db(), 9).found());
    EXPECT_TRUE(COpenStatus::read(db(), 9).ok());
}

} // namespace
