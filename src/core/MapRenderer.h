#pragma once

#include "data/MapModel.h"
#include "data/MapReader.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

class CDatabase;

// What a map picture shows: the point at its centre, the zoom (7 to 17),
// the picture's size in device pixels and the display scale it is drawn
// at. A scale 2 picture of twice the size shows the same ground in twice
// the detail. The marker stands at the filial, wherever the centre goes.
struct CMapView {
    MapModel::Point centre;
    int zoom = 14;
    QSize size;
    int scale = 1;
    bool marker = true;
    MapModel::Point markerAt;

    static CMapView around(double lat, double lon, int zoom, const QSize& size, int scale);
    // World units per device pixel.
    double unit() const;
    // The centre moved by a number of device pixels.
    void pan(double dx, double dy);
};

// Draws the directory's street map with QPainter on a QImage: land, water,
// parks, buildings (zoom 15 and above), railways, roads by class with their
// casing, street names along the roads (15 and above), underground
// stations with their names, and the red marker.
class CMapRenderer {
public:
    struct Label {
        QString text;
        QRectF box; // the box around the written name, in pixels
    };
    // What went into the last picture, for the tools and the tests.
    struct Drawn {
        int rows = 0;
        QList<Label> streets;
        QList<Label> stations;
        QRectF marker;
        bool ok = true; // false when the map could not be read
    };

    explicit CMapRenderer(CDatabase& db);

    bool hasMap() const { return m_reader.hasMap(); }
    bool covers(double lat, double lon) const;
    // Whether the directory has a map and the point lies inside it.
    static bool covers(CDatabase& db, double lat, double lon);

    QImage render(const CMapView& view, Drawn* drawn = nullptr) const;

private:
    CMapReader m_reader;
};
