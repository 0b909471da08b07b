/*
 * Answers for any widget which device screen it belongs to, and with what scale and rectangle.
 */
#include "platform/DeviceScreen.h"

CDeviceScreen::CDeviceScreen(int scale, QWidget* parent)
    : QWidget(parent), m_scale(CDisplay::clampedScale(scale)) {
    setObjectName(QStringLiteral("deviceScreen"));
}

void CDeviceScreen::setScale(int scale) {
    m_scale = CDisplay::clampedScale(scale);
}

CDeviceMetrics CDeviceScreen::metrics() const {
    // The rectangle is global and read at the time of the call, so a kept copy goes stale when the
    // window moves.
    return {m_scale, m_landscape, QRect(mapToGlobal(QPoint(0, 0)), size())};
}

// Starts at the widget itself and passes through windows, since a dialog's parentWidget() is the
// widget it was opened over.
const CDeviceScreen* CDeviceScreen::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const auto* screen = qobject_cast<const CDeviceScreen*>(w))
            return screen;
    return nullptr;
}

int CDeviceScreen::scaleOf(const QWidget* widget) {
    const CDeviceScreen* screen = of(widget);
    return screen ? screen->m_scale : 1;
}

CDeviceMetrics CDeviceScreen::metricsOf(const QWidget* widget, const CDeviceMetrics& otherwise) {
    const CDeviceScreen* screen = of(widget);
    return screen ? screen->metrics() : otherwise;
}
