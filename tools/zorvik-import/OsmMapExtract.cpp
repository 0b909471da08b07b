/*
 * Turns tagged OpenStreetMap objects into the features a street map draws: tags choose a kind and
 * class, coordinates are projected with fromLatLon, and results are appended to the caller's
 * vector. kindOf() decides for ways, for multipolygon areas and for the questions isArea() and
 * isStreet(), so the four agree on what a tag means. Feature ids share one number space whose two
 * lowest bits tell the source: 0 a way, 1 a station on a way, 2 a station on a node, 3 a relation.
 * cut() compares projected points, so it works on features already gathered.
 */
#include "OsmMapExtract.h"

#include "OsmAddress.h"
#include "OsmExtract.h"

#include <osmium/osm/area.hpp>
#include <osmium/osm/way.hpp>

#include <QSet>
#include <algorithm>
#include <cstring>

using namespace MapModel;

namespace {

bool is(const char* value, std::initializer_list<const char*> any) {
    if (!value)
        return false;
    for (const char* v : any)
        if (std::strcmp(value, v) == 0)
            return true;
    return false;
}

// The class of a highway value, 0 for a missing or unlisted one. kindOf() takes 0 as "not a road",
// so no class in the list may have that value.
int roadClass(const char* highway) {
    if (!highway)
        return 0;
    struct Rule {
        const char* tag;
        int cls;
    };
    static const Rule rules[] = {
        {"motorway", Motorway},
        {"motorway_link", Motorway},
        {"trunk", Trunk},
        {"trunk_link", Trunk},
        {"primary", Primary},
        {"primary_link", Primary},
        {"secondary", Secondary},
        {"secondary_link", Secondary},
        {"tertiary", Tertiary},
        {"tertiary_link", Tertiary},
        {"residential", Residential},
        {"unclassified", Residential},
        {"living_street", Residential},
        {"road", Residential},
        {"service", Service},
        {"pedestrian", Path},
        {"footway", Path},
        {"cycleway", Path},
        {"path", Path},
        {"steps", Path},
        {"track", Service},
    };
    for (const Rule& r : rules)
        if (std::strcmp(highway, r.tag) == 0)
            return r.cls;
    return 0;
}

// The kind and class of a way, or kind 0 for what the map leaves out.
std::pair<int, int> kindOf(const osmium::TagList& tags, bool closed) {
    // Roads come first and need no open line: a roundabout is closed and still a road. With
    // area=yes the highway is passed over and the later tags decide.
    if (const int cls = roadClass(tags.get_value_by_key("highway"));
        cls && !is(tags.get_value_by_key("area"), {"yes"}))
        return {Road, cls};
    const char* railway = tags.get_value_by_key("railway");
    if (is(railway, {"rail", "light_rail", "narrow_gauge", "preserved"}) && !tags.has_key("tunnel"))
        return {Railway, Rail};
    if (is(railway, {"tram"}))
        return {Railway, Tram};
    const char* waterway = tags.get_value_by_key("waterway");
    if (!closed || !is(waterway, {"riverbank", "dock"})) {
        if (is(waterway, {"river"}))
            return {Waterway, River};
        if (is(waterway, {"canal"}))
            return {Waterway, Canal};
        if (is(waterway, {"stream", "ditch", "drain"}))
            return {Waterway, Stream};
    }
    // What follows is a filled area, which an open line cannot bound. The first match wins:
    // building=yes with leisure=park gives a Building.
    if (!closed)
        return {0, 0};
    const char* building = tags.get_value_by_key("building");
    if (building && !is(building, {"no"}))
        return {Building, 0};
    const char* natural = tags.get_value_by_key("natural");
    const char* landuse = tags.get_value_by_key("landuse");
    const char* leisure = tags.get_value_by_key("leisure");
    if (is(natural, {"water", "bay"}) || is(waterway, {"riverbank", "dock"}) ||
        is(landuse, {"reservoir", "basin"}))
        return {Water, 0};
    if (is(natural, {"wood"}) || is(landuse, {"forest"}))
        return {Park, Forest};
    if (is(leisure, {"park", "garden", "playground"}) ||
        is(landuse, {"recreation_ground", "cemetery", "village_green", "allotments"}))
        return {Park, Garden};
    if (is(landuse, {"grass", "meadow"}) || is(natural, {"grassland", "scrub"}))
        return {Park, Grass};
    return {0, 0};
}

} // namespace

namespace COsmMapExtract {

void way(const osmium::Way& way, std::vector<Feature>* out) {
    const osmium::WayNodeList& nodes = way.nodes();
    if (nodes.size() < 2)
        return;
    // Four references make the smallest closed outline: three corners and the first one again.
    const auto [kind, cls] = kindOf(way.tags(), way.is_closed() && nodes.size() >= 4);
    if (!kind)
        return;
    Feature f;
    f.id = way.id() * 4;
    f.kind = kind;
    f.cls = cls;
    if (kind == Road)
        f.name = COsmAddress::cardForm(QString::fromUtf8(way.tags().get_value_by_key("name", "")));
    else if (kind == Waterway)
        f.name = QString::fromUtf8(way.tags().get_value_by_key("name", ""));
    f.points.reserve(nodes.size());
    for (const osmium::NodeRef& n : nodes) {
        // A way with a node the extract lacks is drawn without that node.
        if (n.location().valid())
            f.points.push_back(fromLatLon(n.location().lat(), n.location().lon()));
    }
    if (f.points.size() >= 2)
        out->push_back(std::move(f));
}

bool isArea(const osmium::TagList& tags) {
    const int kind = kindOf(tags, true).first;
    return kind == Water || kind == Park || kind == Building;
}

bool isStreet(const osmium::TagList& tags) {
    return kindOf(tags, false).first == Road;
}

// Relation ids in their own quarter of the ids (3 after the way's and the
// stations' 0, 1 and 2), with room for 256 rings each.
std::int64_t relationFeatureId(std::int64_t relation, unsigned ring) {
    // Relation 5, ring 2: 5 * 256 + 2 = 1282, then 1282 * 4 + 3 = 5131.
    const std::uint64_t id = (static_cast<std::uint64_t>(relation) << 8U) | (ring & 0xFFU);
    return static_cast<std::int64_t>((id << 2U) | 3U);
}

void area(const osmium::Area& area, std::vector<Feature>* out) {
    const auto kindAndCls = kindOf(area.tags(), true);
    const auto kind = kindAndCls.first;
    const auto cls = kindAndCls.second;
    if (kind != Water && kind != Park && kind != Building)
        return;
    unsigned ring = 0;
    const auto add = [&](const osmium::NodeRefList& nodes, int featureCls) {
        // Rings take the numbers 0 to 254; 255 is the one stations() gives a station relation, so
        // the two cannot share an id. Rings past that are left out. A ring dropped below for
        // having too few points still uses up its number.
        if (ring == 0xFF)
            return;
        Feature f;
        f.id = relationFeatureId(area.orig_id(), ring++);
        f.kind = kind;
        f.cls = featureCls;
        for (const osmium::NodeRef& n : nodes)
            if (n.location().valid())
                f.points.push_back(fromLatLon(n.location().lat(), n.location().lon()));
        if (f.points.size() >= 4)
            out->push_back(std::move(f));
    };
    for (const osmium::OuterRing& outer : area.outer_rings()) {
        add(outer, cls);
        // A lake's islands are cut out of it; a park's clearings stay green.
        if (kind == Water)
            for (const osmium::InnerRing& inner : area.inner_rings(outer))
                add(inner, WaterHole);
    }
}

void stations(const std::vector<OsmObject>& stations, std::vector<Feature>* out) {
    // A station is often mapped twice, as its building and as its stop: one
    // sign for each name.
    QSet<QString> named;
    for (const OsmObject& s : stations) {
        const QString name = s.tag("name");
        // Stations without a name are all kept, as there is nothing to compare them by. Of several
        // with one name, the first in the list gives the place.
        if (!name.isEmpty()) {
            if (named.contains(name))
                continue;
            named.insert(name);
        }
        Feature f;
        // Node 10 gets 42 and way 10 gets 41, while way() gives that same way 40, so its outline
        // and its sign can stand in one list.
        f.id = s.type == 'r' ? relationFeatureId(s.id, 0xFF) : s.id * 4 + (s.type == 'w' ? 1 : 2);
        f.kind = Station;
        f.name = s.tag("name");
        f.points = {fromLatLon(s.lat, s.lon)};
        out->push_back(std::move(f));
    }
}

void cut(const std::array<double, 4>& box, std::vector<Feature>* features) {
    const auto [west, south, east, north] = box;
    const Point from = fromLatLon(north, west);
    const Point to = fromLatLon(south, east);
    const auto outside = [&](const Feature& f) {
        // The bounds start inverted, at the far ends of the 0 to 1 range the coordinates are taken
        // to lie in, so the first point replaces them.
        double x0 = 1;
        double y0 = 1;
        double x1 = 0;
        double y1 = 0;
        for (const Point& p : f.points) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        // Only bounding boxes are compared, so a line that bends round a corner of the box without
        // entering it is kept. The y axis grows southwards, which is why the north-west corner
        // holds the smaller values.
        return x1 < from.x || x0 > to.x || y1 < from.y || y0 > to.y;
    };
    features->erase(std::remove_if(features->begin(), features->end(), outside), features->end());
}

} // namespace COsmMapExtract
