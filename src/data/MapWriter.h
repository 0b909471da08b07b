#pragma once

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

bool write(sqlite3* db, const std::vector<MapModel::Feature>& features, QString* error);
// Opens the file, writes the map in one transaction and closes it.
bool write(const QString& dbPath, const std::vector<MapModel::Feature>& features, QString* error);

} // namespace CMapWriter
