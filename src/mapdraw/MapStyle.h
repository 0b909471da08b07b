#pragma once

#include "data/MapModel.h"

#include <QColor>
#include <array>

// How the street map looks: every colour and width in one table. Widths
// are pixels at scale 1 for the zooms 7 to 17; a width of 0 is not drawn.
struct CMapPaint {
    int kind;
    int cls; // 0: any class of the kind
    QColor fill;
    QColor line; // an area's outline, a road's casing; invalid: none
    std::array<float, 11> width;
    float lineWidth; // the outline, or the casing on each side of a road
};

namespace CMapStyle {
inline const QColor kLand(242, 239, 233);
inline const QColor kLabel(40, 40, 40);
inline const QColor kHalo(255, 255, 255);
inline const QColor kStation(204, 0, 0);
inline const QColor kStationText(255, 255, 255);
inline const QColor kMarker(230, 20, 20);
inline const QColor kMarkerLine(120, 0, 0);

// Cell heights at scale 1.
inline constexpr int kStreetFont = 11;
inline constexpr int kStationFont = 11;
inline constexpr int kStationRadius = 6;
inline constexpr int kMarkerRadius = 7;
// Zooms from which names are written.
inline constexpr int kStreetNamesFrom = 14;
inline constexpr int kStationNamesFrom = 13;

const CMapPaint& paint(int kind, int cls);
// The width at a zoom, in device pixels.
float width(const CMapPaint& p, int zoom, int scale);
} // namespace CMapStyle
