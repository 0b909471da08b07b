/*
 * Reads an OpenStreetMap extract into the lists and counters of OsmExtract. The raw coordinates
 * are checked first, then a pass over the relations notes which member ways are wanted, and a
 * second pass sends every buffer through a fixed chain: damaged nodes lose their place, places are
 * stored and put on the ways, CHandler sorts the objects, and multipolygon outlines are assembled.
 * Finished outlines come back to the same CHandler as areas. Nodes must come before the ways that
 * use them, and objects left out for their position are mostly counted by reason.
 */
#include "OsmExtract.h"

#include "OsmCoordinateCheck.h"
#include "OsmMapExtract.h"
#include "OsmTagTable.h"

#include <QFile>
#include <osmium/area/assembler.hpp>
#include <osmium/handler.hpp>
#include <osmium/handler/node_locations_for_ways.hpp>
#include <osmium/index/map/flex_mem.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/osm/area.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/way.hpp>
#include <osmium/relations/manager_util.hpp>
#include <osmium/relations/relations_manager.hpp>
#include <osmium/visitor.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace {

// The tags any part of the import reads; the rest are dropped at once.
bool kept(const char* key) {
    // These match by their beginning, so "name" also keeps "name:en" and "brand" keeps
    // "brand:wikidata".
    static const char* const prefixes[] = {"addr:", "contact:", "brand", "name"};
    for (const char* p : prefixes)
        if (std::strncmp(key, p, std::strlen(p)) == 0)
            return true;
    // These must match whole: "building" is kept, "building:levels" is not. A key missing from
    // both lists cannot be asked for later through OsmObject::tag, though the tests below still
    // see it, as they work on the full tags.
    static const char* const keys[] = {"amenity",
                                       "shop",
                                       "office",
                                       "craft",
                                       "healthcare",
                                       "tourism",
                                       "leisure",
                                       "operator",
                                       "phone",
                                       "opening_hours",
                                       "website",
                                       "email",
                                       "description",
                                       "cuisine",
                                       "sport",
                                       "vending",
                                       "level",
                                       "emergency",
                                       "delivery",
                                       "takeaway",
                                       "drive_through",
                                       "internet_access",
                                       "wheelchair",
                                       "outdoor_seating",
                                       "diet:vegetarian",
                                       "dispensing",
                                       "self_service",
                                       "railway",
                                       "station",
                                       "subway",
                                       "public_transport",
                                       "religion",
                                       "denomination",
                                       "historic",
                                       "aeroway",
                                       "building"};
    for (const char* k : keys)
        if (std::strcmp(key, k) == 0)
            return true;
    return false;
}

// An absent tag comes as null and simply matches nothing, so callers can pass a lookup straight
// in.
bool equals(const char* value, std::initializer_list<const char*> any) {
    if (!value)
        return false;
    for (const char* v : any)
        if (std::strcmp(value, v) == 0)
            return true;
    return false;
}

// A station people name as the place they live or work by: underground,
// light rail, railway stations and halts, tram and bus stations. Stops on
// the street (platforms, bus stops) are not.
bool isStation(const osmium::TagList& tags) {
    return equals(tags.get_value_by_key("station"), {"subway", "light_rail"}) ||
           equals(tags.get_value_by_key("railway"), {"station", "halt"}) ||
           equals(tags.get_value_by_key("public_transport"), {"station"}) ||
           equals(tags.get_value_by_key("amenity"), {"bus_station"});
}

// A node that only tells an address: an entrance or an address point.
bool isAddressPoint(const osmium::TagList& tags) {
    return tags.has_key("addr:street") && tags.has_key("addr:housenumber");
}

// A building whose outline mappers drew as a multipolygon relation: its
// address is on the relation, its outline in the member ways.
bool isAddressedBuilding(const osmium::TagList& tags) {
    // building=no says that there is none. Street and number must both be there, as for an address
    // point.
    const char* building = tags.get_value_by_key("building");
    return building && std::strcmp(building, "no") != 0 && tags.has_key("addr:street") &&
           tags.has_key("addr:housenumber");
}

// Declared ahead because the class below calls it; the definition follows the class.
bool isCandidate(const osmium::TagList& tags);

// Collects the member ways of the multipolygons the import reads (a first
// pass over the relations): addressed buildings, places of the directory,
// stations, and the water, parks and forests of the map; and assembles
// their outlines while the ways go by in the second.
class CBuildingRelations
    : public osmium::relations::RelationsManager<CBuildingRelations, false, true, false> {
public:
    // Asked for each relation in the first pass; true makes the manager collect its member ways in
    // the second. Only relations accepted here can reach CHandler::area, so a new kind of area
    // handled there must be let through here too.
    bool new_relation(const osmium::Relation& relation) const {
        const osmium::TagList& tags = relation.tags();
        const char* type = tags.get_value_by_key("type");
        return type && std::strcmp(type, "multipolygon") == 0 &&
               (isAddressedBuilding(tags) || isCandidate(tags) || isStation(tags) ||
                COsmMapExtract::isArea(tags));
    }

    // Called once the last wanted member way has gone by. A relation with a member way that the
    // extract lacks is never completed and yields no outline.
    void complete_relation(const osmium::Relation& relation) {
        std::vector<const osmium::Way*> ways;
        // The manager sets the reference of members it does not collect, such as nodes, to 0;
        // asking for those as ways would be wrong.
        for (const osmium::RelationMember& member : relation.members())
            if (member.ref() != 0)
                ways.push_back(this->get_member_way(member.ref()));
        try {
            // The assembled area goes into the manager's buffer, from which the callback given in
            // read receives it.
            osmium::area::Assembler assembler{m_config};
            assembler(relation, ways, this->buffer());
        } catch (const osmium::invalid_location&) {
            // A member way without positions: the building gives no outline.
        }
    }

private:
    osmium::area::Assembler::config_type m_config;
};

// An object that may become a filial: one with any value of the keys
// whose every value names a kind of place (amenity, shop, ...), or with a
// value the table knows of the keys most of whose values do not
// (railway=station, but not railway=rail).
bool isCandidate(const osmium::TagList& tags) {
    static const char* const anyValue[] = {"amenity",    "shop",    "office",  "craft",
                                           "healthcare", "tourism", "leisure", "emergency"};
    for (const char* key : anyValue)
        if (tags.has_key(key))
            return true;
    for (const char* key : {"historic", "railway", "public_transport", "aeroway"})
        if (const char* value = tags.get_value_by_key(key);
            value && COsmTagTable::find(QLatin1String(key), QString::fromUtf8(value)))
            return true;
    return false;
}

void keepTags(const osmium::TagList& tags, OsmObject& o) {
    for (const osmium::Tag& t : tags)
        if (kept(t.key()))
            o.tags.emplace_back(t.key(), t.value());
}

// The placed corners of a multipolygon's first outer ring, (lat, lon).
std::vector<std::pair<double, double>> firstOuterRing(const osmium::Area& area) {
    // Empty when the area has no outer ring. Corners without a place are left out, so the result
    // can be shorter than the ring and callers check its size.
    std::vector<std::pair<double, double>> ring;
    const auto rings = area.outer_rings();
    if (rings.begin() == rings.end())
        return ring;
    for (const osmium::NodeRef& n : *rings.begin())
        if (n.location().valid())
            ring.emplace_back(n.location().lat(), n.location().lon());
    return ring;
}

// Takes the place away from nodes whose stored coordinates are damaged,
// before the ways keep their nodes' places.
class CUnplaceDamaged : public osmium::handler::Handler {
public:
    // Only a reference is kept: the set must outlive this handler, as it does in read.
    explicit CUnplaceDamaged(const std::unordered_set<std::int64_t>& ids) : m_ids(ids) {}
    void node(osmium::Node& node) const {
        // A default Location is not valid, so the ways through this node find no place for it
        // either.
        if (!m_ids.empty() && m_ids.count(node.id()))
            node.set_location(osmium::Location{});
    }

private:
    const std::unordered_set<std::int64_t>& m_ids;
};

// Sorts what passes by into objects, stations, buildings, streets and map shapes, and counts what
// it leaves out. Whatever it keeps goes straight into the OsmExtract it refers to.
class CHandler : public osmium::handler::Handler {
public:
    CHandler(OsmExtract& out, std::vector<osmium::Box> bounds,
             const std::unordered_set<std::int64_t>& damaged)
        : m_out(out), m_bounds(std::move(bounds)), m_damaged(damaged) {}

    // The place of such a node has already been cleared when this is asked, so only this set can
    // tell a damaged position from a missing one.
    bool damaged(std::int64_t id) const { return !m_damaged.empty() && m_damaged.count(id); }

    // An object without a timestamp counts as 0 and so never moves the maximum.
    void noteEdit(const osmium::OSMObject& o) {
        m_out.newestEdit =
            std::max<std::int64_t>(m_out.newestEdit, o.timestamp().seconds_since_epoch());
    }

    // Inside one of the header's boxes, or the header declares none.
    bool inBounds(const osmium::Location& l) const {
        // The list is also empty when the stored bounds were damaged; then everything counts as
        // inside.
        if (m_bounds.empty())
            return true;
        for (const osmium::Box& b : m_bounds)
            if (b.contains(l))
                return true;
        return false;
    }

    // Near enough to one of the header's boxes for a station.
    bool nearBounds(const osmium::Location& l) const {
        // A point within a box is 0 metres outside it, so it passes with any margin that is not
        // negative.
        if (m_bounds.empty())
            return true;
        for (const osmium::Box& b : m_bounds)
            if (COsmExtractReader::metresOutside(l.lat(), l.lon(), b.bottom_left().lon(),
                                                 b.bottom_left().lat(), b.top_right().lon(),
                                                 b.top_right().lat()) <= m_stationMarginM)
                return true;
        return false;
    }

    void setStationMargin(double metres) { m_stationMarginM = metres; }

    // Narrows step by step: nodes of no interest go first, then those without a usable place, then
    // those out of bounds. Address points dropped on the way are not counted, as the counters are
    // about places and stations.
    void node(const osmium::Node& node) {
        ++m_out.nodes;
        noteEdit(node);
        const osmium::TagList& tags = node.tags();
        if (tags.empty())
            return;
        const bool station = isStation(tags);
        const bool candidate = isCandidate(tags);
        // A shop or station with an address is not an address point as well; its address stays
        // among its own tags.
        const bool address = !candidate && !station && isAddressPoint(tags);
        if (!station && !candidate && !address)
            return;
        // Must come before the test for a valid place: the cleared position would otherwise be
        // counted as missing instead of damaged.
        if (damaged(node.id())) {
            if (!address)
                ++m_out.damagedPosition;
            return;
        }
        if (!node.location().valid()) {
            if (!address)
                ++m_out.noPosition;
            return;
        }
        if (address) {
            if (inBounds(node.location()))
                addAddressPoint(node);
            return;
        }
        // Only a station may lie outside the bounds, and then within the margin; anything else
        // must be inside.
        const bool inside = inBounds(node.location());
        if (!inside && !(station && nearBounds(node.location()))) {
            ++m_out.outsideBounds;
            return;
        }
        OsmObject o;
        o.type = 'n';
        o.id = node.id();
        o.lat = node.location().lat();
        o.lon = node.location().lon();
        keepTags(tags, o);
        // A node can be both, as amenity=bus_station is, so the station list takes a copy first
        // and the move comes last, since it empties o.
        if (station)
            m_out.stations.push_back(o);
        if (candidate && inside)
            m_out.objects.push_back(std::move(o));
    }

    // Street and number are known to be there from isAddressPoint; postcode and city fall back to
    // an empty text.
    void addAddressPoint(const osmium::Node& node) {
        const osmium::TagList& tags = node.tags();
        OsmBuilding b;
        b.street = QString::fromUtf8(tags.get_value_by_key("addr:street"));
        b.housenumber = QString::fromUtf8(tags.get_value_by_key("addr:housenumber"));
        b.postcode = QString::fromUtf8(tags.get_value_by_key("addr:postcode", ""));
        b.city = QString::fromUtf8(tags.get_value_by_key("addr:city", ""));
        // A ring of one corner: the box that addBuilding works out shrinks to this point.
        b.ring = {{node.location().lat(), node.location().lon()}};
        addBuilding(std::move(b));
    }

    // Every named highway, for the street list and the streets that places
    // without an address stand by.
    void addStreet(const osmium::Way& way) {
        const osmium::TagList& tags = way.tags();
        const char* name = tags.get_value_by_key("name");
        if (!name || !*name || !COsmMapExtract::isStreet(tags))
            return;
        OsmStreet street;
        street.name = QString::fromUtf8(name);
        bool inside = false;
        for (const osmium::NodeRef& n : way.nodes()) {
            // A corner without a usable place is left out and the line runs straight on between
            // its neighbours; the street is not lost for it.
            if (damaged(n.ref()) || !n.location().valid())
                continue;
            inside = inside || inBounds(n.location());
            street.line.emplace_back(n.location().lat(), n.location().lon());
        }
        // One corner inside is enough, and the line then keeps its corners outside the bounds too.
        if (inside && !street.line.empty())
            m_out.streets.push_back(std::move(street));
    }

    // Map shapes and streets are taken from open ways as well; only what follows them needs a
    // closed outline.
    void way(const osmium::Way& way) {
        ++m_out.ways;
        noteEdit(way);
        // Comes before the tag test, so the map code is given every way and chooses for itself.
        COsmMapExtract::way(way, &m_out.map);
        const osmium::TagList& tags = way.tags();
        if (tags.empty())
            return;
        addStreet(way);
        const bool station = isStation(tags);
        const bool candidate = isCandidate(tags);
        const bool addressed = isAddressedBuilding(tags);
        if (!station && !candidate && !addressed)
            return;
        const osmium::WayNodeList& nodes = way.nodes();
        // The smallest closed outline is a triangle: three corners and the first one again, four
        // entries.
        if (nodes.size() < 4 || !way.is_closed()) {
            if (candidate)
                ++m_out.openWays;
            if (candidate && tags.has_key("name"))
                ++m_out.namedOpenWays;
            return;
        }
        std::vector<std::pair<double, double>> ring;
        ring.reserve(nodes.size());
        bool inside = true;
        for (const osmium::NodeRef& n : nodes) {
            // One unusable corner gives up the whole outline, because the centre and the box would
            // be wrong without it.
            if (damaged(n.ref())) {
                ++m_out.damagedPosition;
                return;
            }
            if (!n.location().valid()) {
                if (candidate || station)
                    ++m_out.noPosition;
                return;
            }
            inside = inside && inBounds(n.location());
            ring.emplace_back(n.location().lat(), n.location().lon());
        }
        // Must run before the ring is moved into the building below. It is called even when the
        // way is not fully inside, as addObject judges the bounds itself and lets stations near
        // them through. A shop with a building's address gives both an object and a building.
        if (candidate || station)
            addObject('w', way.id(), tags, ring, candidate, station);
        if (addressed && inside) {
            OsmBuilding b;
            b.street = QString::fromUtf8(tags.get_value_by_key("addr:street"));
            b.housenumber = QString::fromUtf8(tags.get_value_by_key("addr:housenumber"));
            b.postcode = QString::fromUtf8(tags.get_value_by_key("addr:postcode", ""));
            b.city = QString::fromUtf8(tags.get_value_by_key("addr:city", ""));
            b.ring = std::move(ring);
            addBuilding(std::move(b));
        }
    }

    // An object or station at the centre of its outline's corners (the
    // closing one counted once); the whole outline must lie inside the
    // bounds, or for a station near them.
    void addObject(char type, std::int64_t id, const osmium::TagList& tags,
                   const std::vector<std::pair<double, double>>& ring, bool candidate,
                   bool station) {
        bool inside = true;
        bool near = true;
        double lat = 0;
        double lon = 0;
        // Stops before the last entry, which repeats the first. A square (0,0), (0,2), (2,2),
        // (2,0), (0,0) sums to 4 and 4 over four corners, so its centre is (1,1). Callers pass at
        // least four entries, so the division below is never by zero.
        for (size_t i = 0; i + 1 < ring.size(); ++i) {
            // osmium takes longitude first, while the ring holds latitude first.
            const osmium::Location l(ring[i].second, ring[i].first);
            inside = inside && inBounds(l);
            near = near && nearBounds(l);
            lat += ring[i].first;
            lon += ring[i].second;
        }
        if (!inside && !(station && near)) {
            ++m_out.outsideBounds;
            return;
        }
        OsmObject o;
        o.type = type;
        o.id = id;
        o.lat = lat / static_cast<double>(ring.size() - 1);
        o.lon = lon / static_cast<double>(ring.size() - 1);
        keepTags(tags, o);
        if (station)
            m_out.stations.push_back(o);
        if (candidate && inside)
            m_out.objects.push_back(std::move(o));
    }

    // Only counted here; the outlines of multipolygons arrive through area.
    void relation(const osmium::Relation& relation) {
        ++m_out.relations;
        noteEdit(relation);
    }

    // Multipolygons: their water, parks and forests on the map; a place of
    // the directory or a station at its first outer ring; an addressed
    // building for each outer ring.
    void area(const osmium::Area& area) {
        // Closed ways are dealt with in way; taking their areas too would list them twice.
        if (area.from_way())
            return;
        const osmium::TagList& tags = area.tags();
        COsmMapExtract::area(area, &m_out.map);
        const bool station = isStation(tags);
        if (station || isCandidate(tags)) {
            const std::vector<std::pair<double, double>> ring = firstOuterRing(area);
            // Corners without a place may have left the ring too short for an outline. The id
            // passed on is the relation's own, not the one osmium derives from it for the area.
            if (ring.size() >= 4)
                addObject('r', area.orig_id(), tags, ring, isCandidate(tags), station);
        }
        if (!isAddressedBuilding(tags))
            return;
        // Each outer ring becomes a building of its own with the same address. A ring with a
        // corner that is unplaced or out of bounds is dropped alone; the others still count.
        for (const osmium::OuterRing& outer : area.outer_rings()) {
            OsmBuilding b;
            b.street = QString::fromUtf8(tags.get_value_by_key("addr:street"));
            b.housenumber = QString::fromUtf8(tags.get_value_by_key("addr:housenumber"));
            b.postcode = QString::fromUtf8(tags.get_value_by_key("addr:postcode", ""));
            b.city = QString::fromUtf8(tags.get_value_by_key("addr:city", ""));
            bool placed = true;
            for (const osmium::NodeRef& n : outer) {
                if (!n.location().valid() || !inBounds(n.location())) {
                    placed = false;
                    break;
                }
                b.ring.emplace_back(n.location().lat(), n.location().lon());
            }
            if (!placed || b.ring.size() < 4)
                continue;
            addBuilding(std::move(b));
        }
    }

    // The ring must not be empty, since the box starts from its first corner. Callers pass either
    // a single point or at least four corners.
    void addBuilding(OsmBuilding b) {
        b.minLat = b.maxLat = b.ring[0].first;
        b.minLon = b.maxLon = b.ring[0].second;
        for (const auto& [lat, lon] : b.ring) {
            b.minLat = std::min(b.minLat, lat);
            b.maxLat = std::max(b.maxLat, lat);
            b.minLon = std::min(b.minLon, lon);
            b.maxLon = std::max(b.maxLon, lon);
        }
        m_out.buildings.push_back(std::move(b));
    }

private:
    OsmExtract& m_out;
    std::vector<osmium::Box> m_bounds;
    // Refers to the set held in read, which lives longer than the handler.
    const std::unordered_set<std::int64_t>& m_damaged;
    double m_stationMarginM = COsmExtractReader::kStationMarginM;
};

// The name the file really has: a path named by its open descriptor (a
// name that is not UTF-8) leads back to it, for its suffix.
std::string realName(const QByteArray& path) {
    if (!path.startsWith("/proc/self/fd/"))
        return path.toStdString();
    char target[PATH_MAX];
    // readlink gives a length and no closing null, so the text is built from n. When it fails, the
    // path stands as given.
    const ssize_t n = ::readlink(path.constData(), target, sizeof target);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : path.toStdString();
}

// The file with its format and packing taken from its real name's suffix,
// since libosmium looks only at the name it is given.
osmium::io::File extractFile(const QByteArray& path) {
    osmium::io::File file(path.toStdString());
    const std::string real = realName(path);
    // Only the last part of the name is parsed: "/data/city.osm.pbf" is judged as "city.osm.pbf".
    // A name without a slash stays whole, since npos + 1 is 0. The file itself is still opened by
    // the path given.
    const osmium::io::File named(real.substr(real.rfind('/') + 1));
    file.set_format(named.format());
    file.set_compression(named.compression());
    return file;
}

} // namespace

// Gives the first match. A missing tag and one with an empty value look the same here; has tells
// them apart.
QString OsmObject::tag(const char* key) const {
    for (const auto& [k, v] : tags)
        if (k == key)
            return QString::fromStdString(v);
    return {};
}

bool OsmObject::has(const char* key) const {
    for (const auto& kv : tags)
        if (kv.first == key)
            return true;
    return false;
}

namespace COsmExtractReader {

// Measures to the nearest point of the box, which is the point itself when inside, giving 0. A
// degree of longitude shrinks with the cosine of the latitude: at 60 degrees, 0.01 degree east of
// the box is 0.01 * 111320 * 0.5, about 557 m, while 0.01 degree north is about 1113 m. South must
// not exceed north nor west exceed east, or clamp is undefined.
double metresOutside(double lat, double lon, double west, double south, double east, double north) {
    const double nearLat = std::clamp(lat, south, north);
    const double nearLon = std::clamp(lon, west, east);
    constexpr double kMetresPerDegree = 111320;
    constexpr double kRad = M_PI / 180;
    const double dy = (lat - nearLat) * kMetresPerDegree;
    const double dx = (lon - nearLon) * kMetresPerDegree * std::cos(lat * kRad);
    return std::sqrt(dx * dx + dy * dy);
}

// The counters and lists of out are added to, not reset, so it should come in fresh. On false,
// error holds the reason and out may be partly filled.
bool read(const QString& path, OsmExtract* out, QString* error, const Progress& progress,
          double stationMarginM) {
    if (!QFile::exists(path)) {
        *error = QStringLiteral("%1: no such file").arg(path);
        return false;
    }
    try {
        const QByteArray nativePath = QFile::encodeName(path);
        const osmium::io::File file = extractFile(nativePath);
        using Check = COsmCoordinateCheck::Compression;
        const Check packing = file.compression() == osmium::io::file_compression::gzip ? Check::Gzip
                              : file.compression() == osmium::io::file_compression::bzip2
                                  ? Check::Bzip2
                                  : Check::None;
        // Stays empty for formats other than .pbf and .osm, and then no node counts as damaged.
        OsmDamage damage;
        if (file.format() == osmium::io::file_format::pbf)
            damage =
                COsmCoordinateCheck::check(nativePath, COsmCoordinateCheck::Format::Pbf, packing);
        else if (file.format() == osmium::io::file_format::xml)
            damage =
                COsmCoordinateCheck::check(nativePath, COsmCoordinateCheck::Format::Xml, packing);
        // Counts every damaged node, also untagged ones that only shape a way; damagedPosition
        // counts the places and outlines given up for it.
        out->damagedNodes = static_cast<std::int64_t>(damage.nodes.size());
        // The first pass must be finished before the second begins, as it decides which ways are
        // held for the outlines.
        CBuildingRelations relations;
        osmium::relations::read_relations(file, relations);
        osmium::io::Reader reader(file, osmium::osm_entity_bits::node |
                                            osmium::osm_entity_bits::way |
                                            osmium::osm_entity_bits::relation);
        using Index =
            osmium::index::map::FlexMem<osmium::unsigned_object_id_type, osmium::Location>;
        Index index;
        osmium::handler::NodeLocationsForWays<Index> locations(index);
        // A way at the edge of an extract often names nodes the file does not hold. Without this
        // the lookup would throw and end the import; with it the corner just has no valid place,
        // which CHandler tests for.
        locations.ignore_errors();
        std::vector<osmium::Box> bounds;
        const osmium::io::Header header = reader.header();
        // Bounds whose stored values are damaged bound nothing.
        for (const osmium::Box& b : header.boxes())
            if (b.valid() && !damage.bounds)
                bounds.push_back(b);
        CUnplaceDamaged unplace(damage.nodes);
        CHandler handler(*out, std::move(bounds), damage.nodes);
        handler.setStationMargin(stationMarginM);
        // Finished areas are handed back to the same handler, so they share its bounds, counters
        // and lists with the nodes and ways.
        auto& outlines = relations.handler(
            [&handler](osmium::memory::Buffer&& areas) { osmium::apply(areas, handler); });
        while (osmium::memory::Buffer buffer = reader.read()) {
            // Each object passes the handlers from left to right. Damaged places must be cleared
            // before locations stores them, and locations must put places on a way before handler
            // and outlines read its corners.
            osmium::apply(buffer, unplace, locations, handler, outlines);
            if (progress)
                progress(reader.offset(), reader.file_size(), *out);
        }
        // Closed by hand so that a late reading error is thrown here and reported; the destructor
        // would swallow it.
        reader.close();
    } catch (const std::exception& e) {
        *error = QStringLiteral("%1: not a readable OpenStreetMap extract (%2)")
                     .arg(path, QString::fromLocal8Bit(e.what()));
        return false;
    }
    // Relations alone have no places, so a file with nothing else is refused as well.
    if (out->nodes == 0 && out->ways == 0) {
        *error = QStringLiteral("%1: holds no OpenStreetMap data").arg(path);
        return false;
    }
    return true;
}

} // namespace COsmExtractReader
