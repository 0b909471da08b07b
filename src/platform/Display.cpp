#include "platform/Display.h"

namespace {
int g_scale = 1;
}

namespace CDisplay {

int scale() {
    return g_scale;
}

void setScale(int s) {
    g_scale = s >= 2 ? 2 : 1;
}

int scaleForDpi(double logicalDpiX) {
    return logicalDpiX > 129.0 ? 2 : 1;
}

bool scaleFromDpi(double logicalDpiX) {
    setScale(scaleForDpi(logicalDpiX));
    return g_scale == 2;
}

bool isLandscape(const QSize& size) {
    return size.width() >= size.height();
}

QSize screenSize(bool landscape) {
    return landscape ? QSize(320 * g_scale, 240 * g_scale) : QSize(240 * g_scale, 320 * g_scale);
}

QSize pageAreaSize(bool landscape) {
    const QSize s = screenSize(landscape);
    return QSize(s.width(), s.height() - 2 * kStripHeight * g_scale);
}

} // namespace CDisplay
