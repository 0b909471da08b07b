#pragma once

#include <QByteArray>
#include <cstdint>
#include <unordered_set>

// libosmium turns some damaged coordinates into real-looking places: an
// .osm latitude of "1e308" overflows to 0, a .pbf latitude of 900° wraps to
// 41°, and a .pbf block whose granularity does not fit its field puts every
// node at 0, 0. The raw values are read here, before libosmium reads the
// file, so that such nodes are known as damaged and placed nowhere.
struct OsmDamage {
    std::unordered_set<std::int64_t> nodes; // ids of nodes with damaged coordinates
    bool bounds = false;                    // the header's box is damaged
};

namespace COsmCoordinateCheck {
enum class Format { Xml, Pbf };
enum class Compression { None, Gzip, Bzip2 };

// Reads the file named by path (the system's bytes). A file that cannot be
// read or parsed to its end gives what was found up to there: libosmium
// reports the damage itself.
OsmDamage check(const QByteArray& path, Format format, Compression compression);

// A raw coordinate in degrees is a place: finite and within the globe.
bool validLatitude(double degrees);
bool validLongitude(double degrees);
} // namespace COsmCoordinateCheck
