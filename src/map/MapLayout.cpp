/*
 * Holds the dialog's fixed geometry as base units for each orientation, multiplied by a factor of
 * 1 or 2. The heading overlaps the viewer until viewerBelowHeading() lowers the viewer's top.
 */
#include "map/MapLayout.h"

#include "platform/DeviceRect.h"

CMapLayout CMapLayout::make(int scale, bool landscape) {
    CMapLayout m;
    const int a = scale >= 2 ? 2 : 1;
    m.a = a;
    m.landscape = landscape;
    if (landscape) {
        m.viewer = deviceRect(0, 0, 280, 185, a);
        m.slider = deviceRect(280, 30, 320, 188, a);
        m.verticalSlider = true;
        m.heading = deviceRect(0, 0, 320, 185, a);
        // The landscape picture is not simply doubled at scale 2.
        m.image = a == 2 ? QSize(512, 330) : QSize(280, 165);
        m.wrapWidth = 320 * a;
    } else {
        m.viewer = deviceRect(0, 0, 240, 235, a);
        m.slider = deviceRect(0, 238, 240, 267, a);
        m.verticalSlider = false;
        m.heading = deviceRect(0, 0, 240, 52, a);
        m.image = QSize(240 * a, 217 * a);
        m.wrapWidth = 235 * a;
    }
    m.margin = 5 * a;
    m.lineHeight = 12 * a;
    return m;
}

// The bottom edge stays put, so more lines mean a shorter viewer: at scale 1, two lines put the
// top at 0 + 5 + 2 * 12 = 29.
QRect CMapLayout::viewerBelowHeading(int lines) const {
    const int top = viewer.top() + margin + lines * lineHeight;
    return QRect(QPoint(viewer.left(), top), QPoint(viewer.right(), viewer.bottom()));
}
