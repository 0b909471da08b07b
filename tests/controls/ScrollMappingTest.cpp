/*
 * Checks the scroll position that each slider action leads to, starting from one fixed card
 * position.
 */
#include "controls/ScrollMapping.h"

#include <QAbstractSlider>
#include <gtest/gtest.h>

// Card and city page share one mapping from the scroll bar's actions.
TEST(ScrollMappingTest, EverySliderActionMovesAsTheCardScrolls) {
    CCardScroll scroll;
    scroll.setRange(1000, 268);
    scroll.setPosition(100);
    // From 100, a page down adds the view's 268 and gives 368; a page up would reach -168 and
    // stops at 0. Only SliderMove takes the 300.
    const struct {
        int slider;
        int expected;
    } cases[] = {
        {QAbstractSlider::SliderSingleStepSub, 80}, {QAbstractSlider::SliderSingleStepAdd, 120},
        {QAbstractSlider::SliderPageStepSub, 0},    {QAbstractSlider::SliderPageStepAdd, 368},
        {QAbstractSlider::SliderMove, 300},         {QAbstractSlider::SliderToMinimum, 100},
        {QAbstractSlider::SliderToMaximum, 100},    {QAbstractSlider::SliderNoAction, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CScrollMapping::next(scroll, c.slider, 300), c.expected) << c.slider;
}
