/*
 * Splits a text at its bars into card text, hours and day mask, then asks the mask about single
 * days; short, blank or malformed texts must give empty parts and 0.
 */
#include "text/WorkTime.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkTime, Fields) {
    const struct {
        QString text;
        QString card;
        QString hours;
        int mask;
    } cases[] = {
        {"пн-пт 9:00-21:00, сб 10:00-18:00|9-21|63", "пн-пт 9:00-21:00, сб 10:00-18:00", "9-21",
         63},
        {"  круглосуточно  |  0-24 |  127 ", "круглосуточно", "0-24", 127},
        {"без черты", "", "", 0},
        {"", "", "", 0},
        {"только карточка|9-18", "только карточка", "", 0},
        {"a|b|", "a", "b", 0},
        {"a|b|дни", "a", "b", 0},
        {"a|b|31 дня", "a", "b", 31},
        {"a|b|5|лишнее", "a", "b", 5},
        {"||", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const CWorkTime w(c.text);
        EXPECT_EQ(w.cardText(), c.card);
        EXPECT_EQ(w.hoursText(), c.hours);
        EXPECT_EQ(w.dayMask(), c.mask);
    }
}

// Day n is bit n of the mask: 31 is binary 11111, so days 0 to 4 work and 5 and 6 do not. Day 7
// has no bit in 31 and gives false.
TEST(WorkTime, DaysFromTheMask) {
    const CWorkTime w("x|9-18|31");
    for (int day = 0; day < CWorkTime::kDays; ++day)
        EXPECT_EQ(w.worksOn(day), day < 5) << day;
    EXPECT_FALSE(w.worksOn(7));
}

} // namespace
