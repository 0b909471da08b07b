#include "OsmMapExtract.h"

#include "OsmExtract.h"

#include <osmium/osm/way.hpp>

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
    const auto [kind, cls] = kindOf(way.tags(), way.is_closed() && nodes.size() >= 4);
    if (!kind)
        return;
    Feature f;
    f.id = way.id() * 4;
    f.kind = kind;
    f.cls = cls;
    if (kind == Road || kind == Waterway)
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

void stations(const std::vector<OsmObject>& stations, std::vector<Feature>* out) {
    for (const OsmObject& s : stations) {
        Feature f;
        f.id = s.id * 4 + (s.type == 'w' ? 1 : 2);
        f.kind = Station;
        f.name = s.tag("name");
        f.points = {fromLatLon(s.lat, s.lon)};
        out->push_back(std::move(f));
    }
}

} // namespace COsmMapExtract
