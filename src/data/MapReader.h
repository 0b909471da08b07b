#pragma once

#include "data/DbStatus.h"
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
        // Null when the stored geometry is larger than MapModel::kMaxGeomBytes:
        // such a row is not even loaded.
        const char* geom;
        int geomSize; // the stored size, loaded or not; -1 when it is no blob
        int bytes;    // what reading the row cost: geometry and name
        QRectF box;   // the box the index gives the row
    };
    using Sink = std::function<bool(const Row&)>; // false: read no further

    struct Position {
        bool found = false; // a coordinates row with a value
        double lat = 0;
        double lon = 0;
        // A read that failed finds no place either, and says why here.
        CDbStatus status;
        // No row, or both coordinates 0: no place to show.
        bool missing() const { return !found || (lat == 0 && lon == 0); }
    };
    // The filial's coord_x (latitude) and coord_y (longitude).
    [[nodiscard]] static Position filialPosition(CDatabase& db, int filialId);

    explicit CMapReader(CDatabase& db);
    ~CMapReader();
    CMapReader(const CMapReader&) = delete;
    CMapReader& operator=(const CMapReader&) = delete;

    // A directory has a map when its map tables exist, hold a box and can
    // be read.
    bool hasMap() const { return !m_extent.isEmpty() && !m_damaged; }
    // The map's box is there but its index or features cannot be read.
    bool damaged() const { return m_damaged; }
    // The map's box in world units (x east, y south).
    QRectF extent() const { return m_extent; }
    bool covers(const MapModel::Point& p) const;
    // False when the query failed (a damaged map reads as no rows). A sink
    // that asks to stop ends the read early, which is no failure.
    bool rows(const QRectF& box, int zoom, const Sink& sink) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    QRectF m_extent;
    bool m_damaged = false;
};
