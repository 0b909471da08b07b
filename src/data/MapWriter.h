#pragma once

#include "data/DbStatus.h"
#include "data/MapModel.h"

#include <QString>
#include <vector>

struct sqlite3;

// Writes the street map into a directory file: map_feature holds each
// feature's rows (one per zoom band, simplified for it), map_index the R*Tree
// over their boxes and zooms, map_extent the box of the whole map. Earlier
// map tables are replaced. The tools call it after writing test.db.
namespace CMapWriter {

inline constexpr const char* kSchemaSql =
    "create table if not exists map_feature(id integer primary key, kind integer not null, "
    "cls integer not null, name text, geom blob not null);"
    "create virtual table if not exists map_index using rtree(id, min_x, max_x, min_y, max_y, "
    "min_z, max_z);"
    "create table if not exists map_extent(min_x real, min_y real, max_x real, max_y real);";
inline constexpr const char* kDropSql = "drop table if exists map_feature;"
                                        "drop table if exists map_index;"
                                        "drop table if exists map_extent;";

// The rows one feature is stored as: its zooms and its points.
struct Row {
    std::int64_t id;
    int minZoom;
    int maxZoom;
    std::vector<MapModel::Point> points;
};
std::vector<Row> rowsOf(const MapModel::Feature& feature);

// Triggers on map_feature and map_extent that make a statement fail when it
// would store a geometry or name beyond the map's limits (MapModel), or a map box
// outside the world square. write() adds them once the map is in; they
// stay as long as the tables do.
bool guard(sqlite3* db, QString* error);

// Whether the map tables stay within bounds after an update: every index
// box inside the map's box, every geometry and name within the limits, the
// map's box inside the world. Cheap for the index (its own search) and for
// guarded features; a scan of the features where their triggers are gone.
// Not ok, with the cause in the user's words, when they do not; a read
// that fails is its own status. No map tables at all is in bounds.
CDbStatus checkBounds(sqlite3* db);

bool write(sqlite3* db, const std::vector<MapModel::Feature>& features, QString* error);
// Opens the file, writes the map in one transaction and closes it.
bool write(const QString& dbPath, const std::vector<MapModel::Feature>& features, QString* error);

} // namespace CMapWriter
