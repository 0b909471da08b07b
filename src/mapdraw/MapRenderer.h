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
// casing, street names along the roads, curved ones too (14 and above), underground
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
        bool ok = true;         // false when the map could not be read
        qint64 bytesRead = 0;   // geometry and names loaded
        qint64 pointsRead = 0;  // points decoded from the rows
        qint64 pointsDrawn = 0; // points left after cutting to the picture
        int skipped = 0;        // rows too large, or reaching outside their box
        bool cut = false;       // a limit ended the picture early
        QRectF reach;           // the box of every point stroked or filled, in pixels
    };

    // What one picture may cost. The map's rows come from files and updates
    // from anywhere: however they were made, a picture reads, decodes and
    // strokes a bounded amount, and is given up drawing past its deadline
    // (what was drawn by then stays, with the marker on top).
    struct Limits {
        qint64 viewBytes = 32 * 1024 * 1024;
        qint64 viewPoints = 2'000'000;
        int viewRows = 200'000;
        int featurePoints = 600'000; // a row with more is left out
        int deadlineMs = 500;        // 0: none
    };

    explicit CMapRenderer(CDatabase& db);

    void setLimits(const Limits& limits) { m_limits = limits; }
    const Limits& limits() const { return m_limits; }

    bool hasMap() const { return m_reader.hasMap(); }
    // The map is there but its tables cannot be read.
    bool damaged() const { return m_reader.damaged(); }
    bool covers(double lat, double lon) const;
    // Whether the directory has a map and the point lies inside it.
    static bool covers(CDatabase& db, double lat, double lon);

    QImage render(const CMapView& view, Drawn* drawn = nullptr) const;

private:
    CMapReader m_reader;
    Limits m_limits;
};
