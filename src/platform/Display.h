#pragma once

#include <QRect>
#include <QSize>

// Scale and orientation of the "device": scale 2 when the screen has more
// than 129 dots per inch (or --scale 2), portrait when the page area is
// narrower than it is high. Plain arithmetic: the scale a window runs at is
// its own (CDeviceMetrics), never a process-wide value.
namespace CDisplay {
inline constexpr int kStripHeight = 26; // title and menu strips, at scale 1

int scaleForDpi(double logicalDpiX);
// 1 or 2: anything from 2 up is 2.
int clampedScale(int scale);
bool isLandscape(const QSize& size);
// The device screen at a scale: 240 x 320 turned as asked.
QSize screenSize(int scale, bool landscape);
QSize pageAreaSize(int scale, bool landscape);
} // namespace CDisplay

// What a window of the program needs to know of the device it is drawn for:
// the scale, the orientation, and where the device screen is on the desktop
// (empty before it is shown anywhere). A value: the host hands out a fresh
// one whenever asked.
struct CDeviceMetrics {
    int scale = 1;
    bool landscape = false;
    QRect screenRect; // global co-ordinates

    int stripHeight() const { return CDisplay::kStripHeight * scale; }
    QSize screenSize() const { return CDisplay::screenSize(scale, landscape); }
    QSize pageAreaSize() const { return CDisplay::pageAreaSize(scale, landscape); }
};
