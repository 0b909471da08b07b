/*
 * Looks up how each kind and class of map object is painted, from one constant table. A caller
 * takes an entry from paint() by kind and class, then passes it to width() with the zoom and scale
 * to get a stroke width in device pixels. Nothing here changes after start-up, so the references
 * handed out stay valid for the program's life.
 */
#include "mapdraw/MapStyle.h"

#include <algorithm>

using namespace MapModel;

namespace CMapStyle {

namespace {
// A default-constructed QColor is invalid, which is how the table says that there is no outline or
// casing.
const QColor kNone;

//                                  zoom:  7    8    9   10   11   12   13   14   15   16   17
const CMapPaint kTable[] = {
    {Water, 0, QColor(170, 211, 223), kNone, {}, 0},
    {Park, Garden, QColor(200, 236, 194), kNone, {}, 0},
    {Park, Forest, QColor(173, 209, 158), kNone, {}, 0},
    {Park, Grass, QColor(214, 240, 200), kNone, {}, 0},
    {Building, 0, QColor(217, 208, 201), QColor(190, 178, 168), {}, 1},
    {Waterway, River, QColor(170, 211, 223), kNone, {0, 0, 0, 1, 1.5, 2, 3, 4, 6, 8, 12}, 0},
    {Waterway, Canal, QColor(170, 211, 223), kNone, {0, 0, 0, 0, 0, 1, 2, 3, 4, 6, 8}, 0},
    {Waterway, Stream, QColor(170, 211, 223), kNone, {0, 0, 0, 0, 0, 0, 0, 1, 1.5, 2, 3}, 0},
    {Railway, Rail, QColor(130, 130, 130), kNone, {0, 0, 0, 1, 1, 1, 1.5, 1.5, 2, 2, 2.5}, 0},
    {Railway, Tram, QColor(150, 150, 150), kNone, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1.5}, 0},
    {Road,
     Motorway,
     QColor(232, 146, 162),
     QColor(200, 60, 100),
     {1.5, 1.5, 2, 2, 3, 3.5, 5, 7, 10, 14, 20},
     0.75},
    {Road,
     Trunk,
     QColor(249, 178, 156),
     QColor(200, 110, 80),
     {1.5, 1.5, 2, 2, 3, 3.5, 5, 7, 10, 14, 20},
     0.75},
    {Road,
     Primary,
     QColor(252, 214, 164),
     QColor(170, 120, 40),
     {1, 1, 1.5, 1.5, 2.5, 3, 4.5, 6, 9, 13, 18},
     0.75},
    {Road,
     Secondary,
     QColor(247, 250, 191),
     QColor(150, 150, 90),
     {0, 0, 0, 1, 2, 2.5, 4, 5.5, 8, 12, 16},
     0.75},
    {Road,
     Tertiary,
     QColor(255, 255, 255),
     QColor(160, 160, 160),
     {0, 0, 0, 0, 1.5, 2, 3.5, 5, 7, 11, 15},
     0.75},
    {Road,
     Residential,
     QColor(255, 255, 255),
     QColor(180, 180, 180),
     {0, 0, 0, 0, 0, 0, 1.5, 3, 5, 9, 13},
     0.75},
    {Road,
     Service,
     QColor(255, 255, 255),
     QColor(190, 190, 190),
     {0, 0, 0, 0, 0, 0, 0, 0, 2, 4, 6},
     0.5},
    {Road, Path, QColor(235, 150, 130), kNone, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1.5, 2}, 0},
    {Station, 0, kStation, kStationText, {}, 0},
};
} // namespace

// An exact class match wins wherever it stands; the kind's cls 0 row is only remembered as a
// fallback. A kind with neither gets an entry of invalid colours and zero widths, so the result
// can be used without a check.
const CMapPaint& paint(int kind, int cls) {
    const CMapPaint* any = nullptr;
    for (const CMapPaint& p : kTable) {
        if (p.kind != kind)
            continue;
        if (p.cls == cls)
            return p;
        if (!any && p.cls == 0)
            any = &p;
    }
    static const CMapPaint unknown{0, 0, kNone, kNone, {}, 0};
    return any ? *any : unknown;
}

float width(const CMapPaint& p, int zoom, int scale) {
    // The zoom is clamped before it becomes an index: with zooms 7 to 17, zoom 15 reads element 8,
    // so a Service road at scale 2 is 2 * 2 = 4 pixels wide, and zoom 20 reads the last element.
    const int i = std::clamp(zoom, kMinZoom, kMaxZoom) - kMinZoom;
    return p.width[static_cast<size_t>(i)] * static_cast<float>(scale);
}

} // namespace CMapStyle
