#pragma once

#include "data/MapModel.h"

#include <QRectF>
#include <functional>

class CDatabase;
struct sqlite3_stmt;

// Reads the directory's street map: whether there is one, its box, and the
// rows drawn at a zoom inside a box of the world square.
class CMapReader {
public:
    struct Row {
        int kind;
        int cls;
        const char* name; // UTF-8, null when the feature has none
        const char* geom;
        int geomSize;
    };
    using Sink = std::function<void(const Row&)>;

    struct Position {
        bool found = false; // a coordinates row with a value
        double lat = 0;
        double lon = 0;
        // No row, or both coordinates 0: no place to show.
        bool missing() const { return !found || (lat == 0 && lon == 0); }
    };
    // The filial's coord_x (latitude) and coord_y (longitude).
    static Position filialPosition(CDatabase& db, int filialId);

    explicit CMapReader(CDatabase& db);
    ~CMapReader();
    CMapReader(const CMapReader&) = delete;
    CMapReader& operator=(const CMapReader&) = delete;

    // A directory has a map when its map tables exist and hold a box.
    bool hasMap() const { return !m_extent.isEmpty(); }
    // The map's box in world units (x east, y south).
    QRectF extent() const { return m_extent; }
    bool covers(const MapModel::Point& p) const;
    // False when the query failed (a damaged map reads as no rows).
    bool rows(const QRectF& box, int zoom, const Sink& sink) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    QRectF m_extent;
};
