#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <type_traits>
#include <vector>

// What the directory's street map is made of. Features are stored once per
// zoom band, simplified for the most detailed zoom of their band; each row
// knows the zooms it is drawn at. Positions are Web Mercator, the world
// being the square 0..1 from the north-west corner (x east, y south).
namespace MapModel {

inline constexpr int kMinZoom = 7;
inline constexpr int kMaxZoom = 17;

enum Kind : int {
    Water = 1,    // an area: lake, pond, river bank
    Park = 2,     // an area: park, garden, forest, grass (see the classes)
    Building = 3, // an area
    Road = 4,     // a line of a road class
    Railway = 5,  // a line
    Waterway = 6, // a line: river, canal, stream
    Station = 7,  // a point: an underground station
};

enum RoadClass : int {
    Motorway = 1,
    Trunk = 2,
    Primary = 3,
    Secondary = 4,
    Tertiary = 5,
    Residential = 6, // also unclassified and living streets
    Service = 7,
    Path = 8, // footways, pedestrian streets, cycleways, steps
};
inline constexpr int kRoadClasses = 8;

enum GreenClass : int { Garden = 1, Forest = 2, Grass = 3 };
// A water area of class 0 is water; one of WaterHole is an island cut out
// of the water around it (an inner ring of a lake mapped as a multipolygon).
enum WaterClass : int { WaterHole = 1 };
enum WaterwayClass : int { River = 1, Canal = 2, Stream = 3 };
enum RailClass : int { Rail = 1, Tram = 2 };

// The most a row may hold: a geometry beyond this is neither written nor
// read, and no name of a street or station is that long.
inline constexpr int kMaxGeomBytes = 1024 * 1024;
inline constexpr int kMaxNameChars = 400;

struct Point {
    double x = 0; // 0..1, west to east
    double y = 0; // 0..1, north to south
};

Point fromLatLon(double lat, double lon);
double latitude(double y);
double longitude(double x);

// The first zoom a feature of this kind and class is drawn at.
int firstZoom(int kind, int cls);

struct Band {
    int minZoom;
    int maxZoom;
};
// The zoom bands rows are stored for, coarse to fine.
const std::vector<Band>& bands();

// A feature as the tools hand it over: an area's ring closed or not.
struct Feature {
    std::int64_t id = 0; // stable across imports of the same source
    int kind = Road;
    int cls = 0;
    QString name;
    std::vector<Point> points;
};

// Douglas-Peucker with the tolerance in world units; the ends are kept.
std::vector<Point> simplify(const std::vector<Point>& points, double tolerance);

// Points as zig-zag varint steps of a 2^31 grid per world side.
QByteArray encode(const std::vector<Point>& points);
// Calls sink(x, y) for each stored point, in grid units (0..2^31); a sink
// that returns false ends the decoding there.
template <class Sink> void decode(const char* data, int size, Sink&& sink) {
    std::int64_t x = 0;
    std::int64_t y = 0;
    int i = 0;
    auto next = [&](std::int64_t* out) {
        std::uint64_t v = 0;
        int shift = 0;
        while (i < size) {
            const auto b = static_cast<unsigned char>(data[i++]);
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) {
                *out = static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
                return true;
            }
            shift += 7;
            if (shift > 63)
                return false;
        }
        return false;
    };
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    while (i < size && next(&dx) && next(&dy)) {
        // Steps of a damaged row may run past any grid: they wrap rather
        // than overflow, and the caller judges the point.
        x = static_cast<std::int64_t>(static_cast<std::uint64_t>(x) +
                                      static_cast<std::uint64_t>(dx));
        y = static_cast<std::int64_t>(static_cast<std::uint64_t>(y) +
                                      static_cast<std::uint64_t>(dy));
        if constexpr (std::is_same_v<decltype(sink(x, y)), bool>) {
            if (!sink(x, y))
                return;
        } else {
            sink(x, y);
        }
    }
}
inline constexpr double kGrid = 2147483648.0; // 2^31

} // namespace MapModel
