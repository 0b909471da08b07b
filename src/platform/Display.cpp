/*
 * Turns dots per inch and page size into a scale and orientation, and those into pixel sizes.
 */
#include "platform/Display.h"

namespace CDisplay {

int scaleForDpi(double logicalDpiX) {
    return logicalDpiX > 129.0 ? 2 : 1;
}

int clampedScale(int scale) {
    return scale >= 2 ? 2 : 1;
}

bool isLandscape(const QSize& size) {
    return size.width() >= size.height();
}

QSize screenSize(int scale, bool landscape) {
    return landscape ? QSize(320 * scale, 240 * scale) : QSize(240 * scale, 320 * scale);
}

QSize pageAreaSize(int scale, bool landscape) {
    const QSize s = screenSize(scale, landscape);
    // At scale 2 in portrait, two strips of 52 pixels leave 480 x 536.
    return QSize(s.width(), s.height() - 2 * kStripHeight * scale);
}

} // namespace CDisplay
