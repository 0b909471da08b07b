/*
 * Converts between degrees and the unit world square, and prepares shapes for storage. A shape is
 * thinned by simplify() for the zoom band it will be drawn in, then packed by encode() into the
 * bytes that decode() in the header reads back. firstZoom() and bands() are the tables that decide
 * at which zooms a feature is stored. The functions share no changing state.
 */
#include "data/MapModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace MapModel {

namespace {
// Web Mercator stops short of the poles.
constexpr double kMaxLat = 85.05112878;
} // namespace

Point fromLatLon(double lat, double lon) {
    // At a pole the sine is 1 or -1 and the logarithm below has no finite value. The clamp also
    // keeps y within the square, apart from rounding: latitude 0 gives 0.5, the northern limit
    // about 0.
    lat = std::clamp(lat, -kMaxLat, kMaxLat);
    const double s = std::sin(lat * std::numbers::pi / 180.0);
    return {(lon + 180.0) / 360.0, 0.5 - std::log((1 + s) / (1 - s)) / (4 * std::numbers::pi)};
}

double latitude(double y) {
    const double n = std::numbers::pi * (1 - 2 * y);
    return 180.0 / std::numbers::pi * std::atan(std::sinh(n));
}

double longitude(double x) {
    return x * 360.0 - 180.0;
}

int firstZoom(int kind, int cls) {
    switch (kind) {
    case Water:
        return kMinZoom;
    case Park:
        return cls == Grass ? 13 : 10;
    case Building:
        return 15;
    case Railway:
        return cls == Tram ? 14 : 10;
    case Waterway:
        return cls == River ? 10 : cls == Canal ? 12 : 14;
    case Station:
        return 11;
    case Road:
        switch (cls) {
        case Motorway:
        case Trunk:
        case Primary:
            return kMinZoom;
        case Secondary:
            return 10;
        case Tertiary:
            return 11;
        case Residential:
            return 13;
        default: // service roads and the rest
            return 15;
        }
    default:
        // 18 lies past the last band, so an unknown kind yields no rows.
        return kMaxZoom + 1;
    }
}

const std::vector<Band>& bands() {
    // The bands must stay in rising order without gaps: the map writer joins neighbours and builds
    // row ids from the position in this list.
    static const std::vector<Band> b = {{7, 9}, {10, 12}, {13, 14}, {15, 17}};
    return b;
}

namespace {
double distanceToSegment(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len = dx * dx + dy * dy;
    // A closed ring starts with both ends on the same point. The length is then 0, and the
    // distance to that point is used instead of dividing by it.
    double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}
} // namespace

std::vector<Point> simplify(const std::vector<Point>& points, double tolerance) {
    if (points.size() < 3)
        return points;
    std::vector<char> keep(points.size(), 0);
    keep.front() = keep.back() = 1;
    // Open stretches wait on this explicit stack, so a long line cannot exhaust the call stack as
    // recursion might.
    std::vector<std::pair<size_t, size_t>> todo = {{0, points.size() - 1}};
    while (!todo.empty()) {
        const auto [first, last] = todo.back();
        todo.pop_back();
        double worst = 0;
        size_t at = first;
        for (size_t i = first + 1; i < last; ++i) {
            const double d = distanceToSegment(points[i], points[first], points[last]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        if (worst > tolerance) {
            keep[at] = 1;
            todo.emplace_back(first, at);
            todo.emplace_back(at, last);
        }
    }
    std::vector<Point> out;
    for (size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            out.push_back(points[i]);
    return out;
}

namespace {
void put(QByteArray& out, std::int64_t v) {
    // Zig-zag keeps small negative steps short: 0, -1, 1, -2 become 0, 1, 2, 3.
    auto z = (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
    // Seven bits go out at a time, lowest first, with the top bit set while more follow. A step of
    // 300 becomes 600 and is stored as the bytes D8 04.
    while (z >= 0x80) {
        out.append(static_cast<char>((z & 0x7f) | 0x80));
        z >>= 7;
    }
    out.append(static_cast<char>(z));
}
} // namespace

QByteArray encode(const std::vector<Point>& points) {
    QByteArray out;
    std::int64_t px = 0;
    std::int64_t py = 0;
    for (const Point& p : points) {
        // Steps are taken between rounded grid positions, so rounding errors do not add up along
        // the line.
        const auto x = static_cast<std::int64_t>(std::llround(std::clamp(p.x, 0.0, 1.0) * kGrid));
        const auto y = static_cast<std::int64_t>(std::llround(std::clamp(p.y, 0.0, 1.0) * kGrid));
        put(out, x - px);
        put(out, y - py);
        px = x;
        py = y;
    }
    return out;
}

} // namespace MapModel
