#pragma once

#include <QSize>

// Scale and orientation of the "device": scale 2 when the screen has more
// than 129 dots per inch (or --scale 2), portrait when the page area is
// narrower than it is high.
namespace CDisplay {
inline constexpr int kStripHeight = 26; // title and menu strips, at scale 1

int scale();
void setScale(int scale);
bool scaleFromDpi(double logicalDpiX);
int scaleForDpi(double logicalDpiX);
bool isLandscape(const QSize& size);
// The device screen at the current scale: 240 x 320 turned as asked.
QSize screenSize(bool landscape);
QSize pageAreaSize(bool landscape);
} // namespace CDisplay
