#pragma once

#include "data/MapModel.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

// What the import keeps of an OpenStreetMap extract: the objects that may
// become organisations or city services, the metro stations, and the
// buildings that carry an address. Only the tags the import reads are kept,
// as UTF-8, so that a city of a few hundred thousand objects stays small.
struct OsmObject {
    char type = 'n'; // 'n' node, 'w' closed way (at its centre)
    std::int64_t id = 0;
    double lat = 0;
    double lon = 0;
    std::vector<std::pair<std::string, std::string>> tags;

    // The tag's value, empty when the object has none.
    QString tag(const char* key) const;
    bool has(const char* key) const;
    QString source() const { return QChar::fromLatin1(type) + QString::number(id); }
};

// A building's outline with its address, or an addressed entrance or
// address point (a ring of one point).
struct OsmBuilding {
    std::vector<std::pair<double, double>> ring; // (lat, lon), closed
    double minLat = 0, maxLat = 0, minLon = 0, maxLon = 0;
    QString street;
    QString housenumber;
    QString postcode;
    QString city;
};

// A named highway as the map draws it: its name as mapped and its line.
struct OsmStreet {
    QString name;
    std::vector<std::pair<double, double>> line; // (lat, lon)
};

struct OsmExtract {
    std::vector<OsmObject> objects;  // carry one of the organisation keys
    std::vector<OsmObject> stations; // named public transport stations
    std::vector<OsmBuilding> buildings;
    std::vector<OsmStreet> streets;
    std::vector<MapModel::Feature> map; // what the street map draws
    std::int64_t nodes = 0;
    std::int64_t ways = 0;
    std::int64_t relations = 0;
    std::int64_t openWays = 0;      // organisation tags on a way that is not closed
    std::int64_t namedOpenWays = 0; // of those, the ones with a name
    std::int64_t noPosition = 0;
    // Objects placed outside the bounds the extract declares in its header.
    std::int64_t outsideBounds = 0;
    // Nodes whose stored coordinates name no place (a latitude of 900°, a
    // block granularity that does not fit), and the objects skipped for
    // standing on one.
    std::int64_t damagedNodes = 0;
    std::int64_t damagedPosition = 0;
    // Seconds since 1970 of the newest object's last edit, the date the data
    // is of; 0 when no object carries one.
    std::int64_t newestEdit = 0;
};

namespace COsmExtractReader {
// How far outside the extract's bounds a station is still kept, so that a
// city cut tight keeps the stations just past its edge.
inline constexpr double kStationMarginM = 1000;

// Called now and then while reading: bytes read so far, the file's size,
// and what has been read.
using Progress = std::function<void(std::uint64_t done, std::uint64_t total, const OsmExtract&)>;

// Reads a .osm.pbf, .osm or .osm.bz2 file. False with a message when the
// file cannot be read, is not an extract or ends too early.
bool read(const QString& path, OsmExtract* out, QString* error, const Progress& progress = {},
          double stationMarginM = kStationMarginM);

// Metres from a point to the nearest point of the box (west, south, east,
// north); 0 inside it.
double metresOutside(double lat, double lon, double west, double south, double east, double north);
} // namespace COsmExtractReader
