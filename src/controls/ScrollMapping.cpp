/*
 * Translates Qt's slider actions into the card's scroll actions and lets the given CCardScroll
 * work out the new position. Nothing here keeps state or moves a page.
 */
#include "controls/ScrollMapping.h"

#include <QAbstractSlider>

namespace CScrollMapping {

CCardScroll::Action action(int sliderAction) {
    switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepSub:
        return CCardScroll::LineUp;
    case QAbstractSlider::SliderSingleStepAdd:
        return CCardScroll::LineDown;
    case QAbstractSlider::SliderPageStepSub:
        return CCardScroll::PageUp;
    case QAbstractSlider::SliderPageStepAdd:
        return CCardScroll::PageDown;
    case QAbstractSlider::SliderMove:
        return CCardScroll::Track;
    case QAbstractSlider::SliderToMinimum:
        return CCardScroll::Top;
    case QAbstractSlider::SliderToMaximum:
        return CCardScroll::Bottom;
    // SliderNoAction and unknown numbers land here, so every input gives a defined action.
    default:
        return CCardScroll::EndScroll;
    }
}

// The slider position is passed on for every action, since the choice whether to use it lies with
// CCardScroll.
int next(const CCardScroll& scroll, int sliderAction, int sliderPosition) {
    return scroll.next(action(sliderAction), sliderPosition);
}

} // namespace CScrollMapping
