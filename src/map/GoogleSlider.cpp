/*
 * Draws the map's zoom slider without its focus mark, and switches its direction and the side of
 * its ticks together in one call.
 */
#include "map/GoogleSlider.h"

#include <QStyleOptionSlider>
#include <QStylePainter>

CGoogleSlider::CGoogleSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent) {
    setTickInterval(1);
    setVertical(orientation == Qt::Vertical);
}

CGoogleSlider::~CGoogleSlider() = default;

void CGoogleSlider::setVertical(bool vertical) {
    setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    setTickPosition(vertical ? QSlider::TicksLeft : QSlider::TicksAbove);
}

void CGoogleSlider::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    // Everything as the platform draws it, except the focus state.
    opt.state &= ~QStyle::State_HasFocus;
    // The style draws only the parts named here; the tick marks are added below when a tick
    // position is set, as setVertical() does.
    opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != NoTicks)
        opt.subControls |= QStyle::SC_SliderTickmarks;
    p.drawComplexControl(QStyle::CC_Slider, opt);
}
