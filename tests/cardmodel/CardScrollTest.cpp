/*
 * Checks the arithmetic that turns a scroll action and the current position into the next
 * position. Each case sets the position anew and asks next() for the result, so the cases do not
 * depend on one another.
 */
#include "cardmodel/CardScroll.h"

#include <gtest/gtest.h>

namespace {

TEST(CardScroll, Actions) {
    // Lines move by 20 and pages by 268. Upwards, a rest smaller than the step is skipped: a line
    // up from 30 would leave 10 and goes to 0, and a page up from 500 would leave 232 and goes to
    // 0, while 600 stops at 332. Top, Bottom and EndScroll leave the position alone.
    const struct {
        CCardScroll::Action action;
        int position;
        int expected;
        int track;
    } cases[] = {
        {CCardScroll::LineUp, 0, 0, 0},       {CCardScroll::LineUp, 30, 0, 0},
        {CCardScroll::LineUp, 50, 30, 0},     {CCardScroll::LineDown, 0, 20, 0},
        {CCardScroll::LineDown, 723, 733, 0}, // fewer than 20 left: the last position
        {CCardScroll::LineDown, 733, 733, 0}, {CCardScroll::PageUp, 0, 0, 0},
        {CCardScroll::PageUp, 500, 0, 0},     {CCardScroll::PageUp, 600, 332, 0},
        {CCardScroll::PageDown, 0, 268, 0},   {CCardScroll::PageDown, 600, 733, 0},
        {CCardScroll::PageDown, 733, 733, 0}, {CCardScroll::Track, 100, 159 + 1, 159},
        {CCardScroll::Track, 100, 300, 300},  {CCardScroll::Top, 100, 100, 0},
        {CCardScroll::Bottom, 100, 100, 0},   {CCardScroll::EndScroll, 100, 100, 0},
    };
    CCardScroll scroll;
    // The last position is 1000 - 268 + 1 = 733.
    scroll.setRange(1000, 268);
    EXPECT_EQ(scroll.lastPosition(), 733);
    for (const auto& c : cases) {
        scroll.setPosition(c.position);
        EXPECT_EQ(scroll.next(c.action, c.track), c.expected) << c.action << " from " << c.position;
    }
}

TEST(CardScroll, ShortSheetDoesNotScroll) {
    CCardScroll scroll;
    // Here 100 - 268 + 1 is negative, so the last position is held at 0.
    scroll.setRange(100, 268);
    EXPECT_EQ(scroll.lastPosition(), 0);
    EXPECT_EQ(scroll.next(CCardScroll::LineDown), 0);
    EXPECT_EQ(scroll.next(CCardScroll::PageDown), 0);
}

} // namespace
