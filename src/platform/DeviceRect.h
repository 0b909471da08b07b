#pragma once

#include <QRect>

// A rectangle as the handheld's layouts give it: left, top, right and bottom
// edges, right and bottom being the first pixels outside, each multiplied by
// the display scale (1 for edges that are already in pixels).
constexpr QRect deviceRect(int left, int top, int right, int bottom, int scale = 1) {
    return QRect(left * scale, top * scale, (right - left) * scale, (bottom - top) * scale);
}
