/*
 * Lays out a street map for a drawn city and moves its filials to fit it. For each street with
 * filials, plan() fits a line through their places, adds a road and two rows of houses along it,
 * then puts the filials at those houses. The gulf, parks and stations follow. Geometry is worked
 * out in world units, with sizes given in metres and converted; the city is changed in place, so
 * callers should store it only afterwards.
 */
#include "CityMap.h"

#include "GenRandom.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

using namespace MapModel;

namespace {

// Metres of ground per world unit at the sample city's latitude.
const double kMetres = 40075016.686 * std::cos(59.93 * std::numbers::pi / 180.0);

// Turns a ground length into world units; one unit is about 20.08 million metres here, so 400 m is
// roughly 0.00002.
double metres(double m) {
    return m / kMetres;
}

struct Vec {
    double x, y;
    Vec operator+(Vec o) const { return {x + o.x, y + o.y}; }
    Vec operator-(Vec o) const { return {x - o.x, y - o.y}; }
    Vec operator*(double k) const { return {x * k, y * k}; }
};

Point pt(Vec v) {
    return {v.x, v.y};
}

// The kind decides first, so an avenue is Primary even with one filial. The count matters only for
// "ул.": 41 filials give Tertiary, 40 give Residential, as does an empty or unlisted kind.
int roadClassOf(const QString& kind, int filials) {
    if (kind == QStringLiteral("пр.") || kind == QStringLiteral("ш."))
        return Primary;
    if (kind == QStringLiteral("наб.") || kind == QStringLiteral("бул.") ||
        kind == QStringLiteral("дор."))
        return Secondary;
    if (kind == QStringLiteral("ул.") && filials > 40)
        return Tertiary;
    return Residential;
}

// Builds a rectangle as a closed ring of five points, the last repeating the first. Both
// directions must be unit vectors at right angles, or the length and depth, in world units, come
// out wrong.
Feature area(std::int64_t id, int kind, int cls, Vec centre, Vec along, Vec across, double length,
             double depth) {
    Feature f;
    f.id = id;
    f.kind = kind;
    f.cls = cls;
    const Vec a = along * (length / 2);
    const Vec c = across * (depth / 2);
    f.points = {pt(centre - a - c), pt(centre + a - c), pt(centre + a + c), pt(centre - a + c),
                pt(centre - a - c)};
    return f;
}

// The line a street runs along: through the middle of its filials' places,
// in their direction, from lo to hi, with room for `lots` houses a side.
struct StreetLine {
    // The lo and hi below are offsets from this point along the street, so lo is never above zero
    // nor hi below it.
    Vec mean{0, 0};
    Vec along{1, 0};
    Vec across{0, 1};
    double lo = 0;
    double hi = 0;
    int lots = 2;
};

StreetLine lineThrough(const std::vector<DirFilial*>& filials, double slot, CGenRandom& rnd) {
    StreetLine line;
    Vec& mean = line.mean;
    std::vector<Vec> places;
    for (const DirFilial* f : filials) {
        const Point p = fromLatLon(f->lat, f->lon);
        places.push_back({p.x, p.y});
        mean = mean + places.back();
    }
    mean = mean * (1.0 / static_cast<double>(places.size()));
    double sxx = 0, sxy = 0, syy = 0;
    for (const Vec& p : places) {
        const Vec d = p - mean;
        sxx += d.x * d.x;
        sxy += d.x * d.y;
        syy += d.y * d.y;
    }
    // The direction of greatest spread, from the summed squares and products; they need no
    // division by the count, as only their ratio matters. Places on the diagonal x = y give sxx =
    // syy and sxy > 0, so half of 90 degrees, 45.
    double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    // One or two places get a drawn direction instead. A single place has all sums zero, and its
    // angle of 0 would make every such street parallel.
    if (places.size() < 3)
        angle = rnd.between(0, std::numbers::pi);
    line.along = {std::cos(angle), std::sin(angle)};
    line.across = {-line.along.y, line.along.x};
    double lo = 0, hi = 0;
    for (const Vec& p : places) {
        const double t = (p - mean).x * line.along.x + (p - mean).y * line.along.y;
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    const double least = metres(400);
    if (hi - lo < least) {
        const double grow = (least - (hi - lo)) / 2;
        lo -= grow;
        hi += grow;
    }
    line.lo = lo;
    line.hi = hi;
    // Rounds down so that the last lot still ends within hi: a street of the least length, 400 m,
    // with slots of 44 m gives 9 lots and leaves 4 m over.
    line.lots = std::max(2, static_cast<int>((hi - lo) / slot));
    return line;
}

// Each filial to its house: by its number when it has one, odd numbers on
// the left, else to a house drawn at random; inside the city's box, as every
// filial of the sample city.
void moveToHouses(const StreetLine& line, double side, double slot, CGenRandom& rnd,
                  const std::vector<DirFilial*>& filials) {
    const Vec& mean = line.mean;
    const Vec& along = line.along;
    const Vec& across = line.across;
    const double lo = line.lo;
    const int lots = line.lots;
    // Starts at 1 so that the division below is never by zero. toInt() gives 0 for an empty house
    // or one with letters in it, and such filials count as having no number.
    int maxHouse = 1;
    for (const DirFilial* f : filials)
        maxHouse = std::max(maxHouse, f->house.toInt());
    for (DirFilial* f : filials) {
        const int house = f->house.toInt();
        // Spreads the numbers over the lots: with 9 lots and a highest number of 30, house 1 gets
        // lot 0, house 15 lot 4 and house 30 lot 8. Neighbouring numbers can share a lot.
        const int k =
            house > 0 ? std::min(lots - 1, (house - 1) * lots / maxHouse) : rnd.below(lots);
        const int s = house > 0 && house % 2 == 0 ? 1 : -1;
        // The same formula as the building centres in plan(); change both together, or filials
        // will stand beside their houses.
        const Vec at = mean + along * (lo + slot * (k + 0.5)) + across * (side * s);
        f->lat = std::round(std::clamp(latitude(at.y), 59.80, 60.05) * 1e6) / 1e6;
        f->lon = std::round(std::clamp(longitude(at.x), 30.15, 30.55) * 1e6) / 1e6;
    }
}

} // namespace

namespace CCityMap {

std::vector<Feature> plan(DirCity& city, std::uint64_t seed) {
    CGenRandom rnd(seed ^ 0x6d6170ull);
    std::vector<Feature> out;
    std::int64_t nextId = 1;

    // Holds pointers into city.filials, so that vector must not grow or be reordered while the
    // streets are laid out.
    std::map<int, std::vector<DirFilial*>> byStreet;
    for (DirFilial& f : city.filials)
        if (f.streetId >= DirectoryIds::kFirstStreet)
            byStreet[f.streetId].push_back(&f);

    // House centres stand 24 m from the street's line; with a depth of 18 m the near wall is 15 m
    // away. Slots of 44 m leave 10 m between houses 34 m long.
    const double side = metres(24);
    const double houseLength = metres(34);
    const double slot = metres(44);
    for (const DirStreet& street : city.streets) {
        auto it = byStreet.find(street.id);
        if (it == byStreet.end())
            continue;
        std::vector<DirFilial*>& filials = it->second;
        // The street runs along the spread of its filials' places.
        const StreetLine line = lineThrough(filials, slot, rnd);
        const Vec& mean = line.mean;
        const Vec& along = line.along;
        const Vec& across = line.across;
        const double lo = line.lo;
        const double hi = line.hi;
        const int lots = line.lots;

        const QString kind = street.kind >= 0 && street.kind < city.streetKinds.size()
                                 ? city.streetKinds[street.kind]
                                 : QString();
        Feature road;
        road.id = nextId++;
        road.kind = Road;
        road.cls = roadClassOf(kind, static_cast<int>(filials.size()));
        road.name = kind.isEmpty() ? street.name : street.name + QLatin1Char(' ') + kind;
        for (int k = 0; k <= 4; ++k)
            road.points.push_back(pt(mean + along * (lo + (hi - lo) * k / 4.0)));
        out.push_back(std::move(road));

        // Houses on both sides; odd numbers on the left, even on the right,
        // the numbers growing along the street.
        for (int k = 0; k < lots; ++k)
            for (int s : {-1, 1}) {
                const Vec centre = mean + along * (lo + slot * (k + 0.5)) + across * (side * s);
                out.push_back(
                    area(nextId++, Building, 0, centre, along, across, houseLength, metres(18)));
            }
        // Has to follow lineThrough(), which reads the places this overwrites. A second plan() on
        // the same city would start from the moved places and could give other lines.
        moveToHouses(line, side, slot, rnd, filials);
    }

    // The Gulf of Finland west of every street.
    Feature gulf;
    gulf.id = nextId++;
    gulf.kind = Water;
    // Pairs are latitude, then longitude; the last repeats the first to close the ring.
    for (const auto& [lat, lon] : std::vector<std::pair<double, double>>{{59.78, 29.80},
                                                                         {60.12, 29.80},
                                                                         {60.12, 30.17},
                                                                         {60.00, 30.19},
                                                                         {59.92, 30.18},
                                                                         {59.85, 30.19},
                                                                         {59.78, 30.17},
                                                                         {59.78, 29.80}})
        gulf.points.push_back(fromLatLon(lat, lon));
    out.push_back(std::move(gulf));
    const struct {
        double lat, lon, w, h;
        int cls;
    } parks[] = {{59.9440, 30.3360, 380, 520, Garden},
                 {59.9520, 30.3500, 700, 350, Garden},
                 {59.8700, 30.3200, 900, 700, Forest},
                 {59.9810, 30.2400, 1000, 700, Forest},
                 {59.9000, 30.4800, 500, 400, Grass}};
    for (const auto& p : parks) {
        const Point c = fromLatLon(p.lat, p.lon);
        out.push_back(
            area(nextId++, Park, p.cls, {c.x, c.y}, {1, 0}, {0, 1}, metres(p.w), metres(p.h)));
    }
    for (const DirStation& s : city.stations) {
        Feature f;
        f.id = nextId++;
        f.kind = Station;
        f.name = s.name;
        f.points = {fromLatLon(s.lat, s.lon)};
        out.push_back(std::move(f));
    }
    return out;
}

} // namespace CCityMap
