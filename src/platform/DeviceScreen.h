#pragma once

#include "platform/Display.h"

#include <QWidget>

// The device screen: the widget that stands for the handheld's screen in the
// main window (and in a test). It holds the scale and orientation everything
// drawn on it uses; a widget inside it, or a dialog or pop-up opened over it,
// finds it through its parents.
class CDeviceScreen : public QWidget {
    Q_OBJECT
public:
    explicit CDeviceScreen(int scale, QWidget* parent = nullptr);

    int scale() const { return m_scale; }
    void setScale(int scale);
    bool isLandscape() const { return m_landscape; }
    void setLandscape(bool landscape) { m_landscape = landscape; }
    CDeviceMetrics metrics() const;

    // The device screen a widget lies on or was opened over; nullptr when
    // it has none.
    static const CDeviceScreen* of(const QWidget* widget);
    // Its metrics, or `otherwise` when the widget has no device screen.
    static CDeviceMetrics metricsOf(const QWidget* widget, const CDeviceMetrics& otherwise = {});
    // Its scale; 1 when the widget has no device screen.
    static int scaleOf(const QWidget* widget);

private:
    int m_scale;
    bool m_landscape = false;
};
