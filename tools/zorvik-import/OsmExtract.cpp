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

#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

// The tags any part of the import reads; the rest are dropped at once.
bool kept(const char* key) {
    static const char* const prefixes[] = {"addr:", "contact:", "brand", "name"};
    for (const char* p : prefixes)
        if (std::strncmp(key, p, std::strlen(p)) == 0)
            return true;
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
                                       "building"};
    for (const char* k : keys)
        if (std::strcmp(key, k) == 0)
            return true;
    return false;
}

bool isStation(const osmium::TagList& tags) {
    const char* station = tags.get_value_by_key("station");
    if (station && std::strcmp(station, "subway") == 0)
        return true;
    const char* railway = tags.get_value_by_key("railway");
    const char* subway = tags.get_value_by_key("subway");
    return railway && std::strcmp(railway, "station") == 0 && subway &&
           std::strcmp(subway, "yes") == 0;
}

// A building whose outline mappers drew as a multipolygon relation: its
// address is on the relation, its outline in the member ways.
bool isAddressedBuilding(const osmium::TagList& tags) {
    const char* building = tags.get_value_by_key("building");
    return building && std::strcmp(building, "no") != 0 && tags.has_key("addr:street") &&
           tags.has_key("addr:housenumber");
}

// Collects the member ways of addressed building multipolygons (a first
// pass over the relations) and assembles their outlines while the ways go
// by in the second.
class CBuildingRelations
    : public osmium::relations::RelationsManager<CBuildingRelations, false, true, false> {
public:
    bool new_relation(const osmium::Relation& relation) const noexcept {
        const char* type = relation.tags().get_value_by_key("type");
        return type && std::strcmp(type, "multipolygon") == 0 &&
               isAddressedBuilding(relation.tags());
    }

    void complete_relation(const osmium::Relation& relation) {
        std::vector<const osmium::Way*> ways;
        for (const osmium::RelationMember& member : relation.members())
            if (member.ref() != 0)
                ways.push_back(this->get_member_way(member.ref()));
        try {
            osmium::area::Assembler assembler{m_config};
            assembler(relation, ways, this->buffer());
        } catch (const osmium::invalid_location&) {
            // A member way without positions: the building gives no outline.
        }
    }

private:
    osmium::area::Assembler::config_type m_config;
};

bool isCandidate(const osmium::TagList& tags) {
    for (const QString& key : COsmTagTable::keys())
        if (tags.has_key(key.toLatin1().constData()))
            return true;
    return tags.has_key("emergency");
}

void keepTags(const osmium::TagList& tags, OsmObject& o) {
    for (const osmium::Tag& t : tags)
        if (kept(t.key()))
            o.tags.emplace_back(t.key(), t.value());
}

// Takes the place away from nodes whose stored coordinates are damaged,
// before the ways keep their nodes' places.
class CUnplaceDamaged : public osmium::handler::Handler {
public:
    explicit CUnplaceDamaged(const std::unordered_set<std::int64_t>& ids) : m_ids(ids) {}
    void node(osmium::Node& node) const {
        if (!m_ids.empty() && m_ids.count(node.id()))
            node.set_location(osmium::Location{});
    }

private:
    const std::unordered_set<std::int64_t>& m_ids;
};

class CHandler : public osmium::handler::Handler {
public:
    CHandler(OsmExtract& out, std::vector<osmium::Box> bounds,
             const std::unordered_set<std::int64_t>& damaged)
        : m_out(out), m_bounds(std::move(bounds)), m_damaged(damaged) {}

    bool damaged(std::int64_t id) const { return !m_damaged.empty() && m_damaged.count(id); }

    // Inside one of the header's boxes, or the header declares none.
    bool inBounds(const osmium::Location& l) const {
        if (m_bounds.empty())
            return true;
        for (const osmium::Box& b : m_bounds)
            if (b.contains(l))
                return true;
        return false;
    }

    void node(const osmium::Node& node) {
        ++m_out.nodes;
        const osmium::TagList& tags = node.tags();
        if (tags.empty())
            return;
        const bool station = isStation(tags);
        if (!station && !isCandidate(tags))
            return;
        if (damaged(node.id())) {
            ++m_out.damagedPosition;
            return;
        }
        if (!node.location().valid()) {
            ++m_out.noPosition;
            return;
        }
        if (!inBounds(node.location())) {
            ++m_out.outsideBounds;
            return;
        }
        OsmObject o;
        o.type = 'n';
        o.id = node.id();
        o.lat = node.location().lat();
        o.lon = node.location().lon();
        keepTags(tags, o);
        (station ? m_out.stations : m_out.objects).push_back(std::move(o));
    }

    void way(const osmium::Way& way) {
        ++m_out.ways;
        COsmMapExtract::way(way, &m_out.map);
        const osmium::TagList& tags = way.tags();
        if (tags.empty())
            return;
        const bool station = isStation(tags);
        const bool candidate = !station && isCandidate(tags);
        const bool addressed = isAddressedBuilding(tags);
        if (!station && !candidate && !addressed)
            return;
        const osmium::WayNodeList& nodes = way.nodes();
        if (nodes.size() < 4 || !way.is_closed()) {
            if (candidate)
                ++m_out.openWays;
            return;
        }
        std::vector<std::pair<double, double>> ring;
        ring.reserve(nodes.size());
        for (const osmium::NodeRef& n : nodes) {
            if (damaged(n.ref())) {
                ++m_out.damagedPosition;
                return;
            }
            if (!n.location().valid()) {
                if (candidate || station)
                    ++m_out.noPosition;
                return;
            }
            if (!inBounds(n.location())) {
                if (candidate || station)
                    ++m_out.outsideBounds;
                return;
            }
            ring.emplace_back(n.location().lat(), n.location().lon());
        }
        if (candidate || station) {
            // The centre of the outline's corners (the closing one counted once).
            double lat = 0;
            double lon = 0;
            for (size_t i = 0; i + 1 < ring.size(); ++i) {
                lat += ring[i].first;
                lon += ring[i].second;
            }
            OsmObject o;
            o.type = 'w';
            o.id = way.id();
            o.lat = lat / static_cast<double>(ring.size() - 1);
            o.lon = lon / static_cast<double>(ring.size() - 1);
            keepTags(tags, o);
            (station ? m_out.stations : m_out.objects).push_back(std::move(o));
        }
        if (addressed) {
            OsmBuilding b;
            b.street = QString::fromUtf8(tags.get_value_by_key("addr:street"));
            b.housenumber = QString::fromUtf8(tags.get_value_by_key("addr:housenumber"));
            b.postcode = QString::fromUtf8(tags.get_value_by_key("addr:postcode", ""));
            b.city = QString::fromUtf8(tags.get_value_by_key("addr:city", ""));
            b.ring = std::move(ring);
            addBuilding(std::move(b));
        }
    }

    void relation(const osmium::Relation&) { ++m_out.relations; }

    // The outlines of building multipolygons, one building per outer ring.
    void area(const osmium::Area& area) {
        if (area.from_way() || !isAddressedBuilding(area.tags()))
            return;
        const osmium::TagList& tags = area.tags();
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
    const std::unordered_set<std::int64_t>& m_damaged;
};

// The name the file really has: a path named by its open descriptor (a
// name that is not UTF-8) leads back to it, for its suffix.
std::string realName(const QByteArray& path) {
    if (!path.startsWith("/proc/self/fd/"))
        return path.toStdString();
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.constData(), target, sizeof target);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : path.toStdString();
}

// The file with its format and packing taken from its real name's suffix,
// since libosmium looks only at the name it is given.
osmium::io::File extractFile(const QByteArray& path) {
    osmium::io::File file(path.toStdString());
    const std::string real = realName(path);
    const osmium::io::File named(real.substr(real.rfind('/') + 1));
    file.set_format(named.format());
    file.set_compression(named.compression());
    return file;
}

} // namespace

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

bool read(const QString& path, OsmExtract* out, QString* error, const Progress& progress) {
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
        OsmDamage damage;
        if (file.format() == osmium::io::file_format::pbf)
            damage =
                COsmCoordinateCheck::check(nativePath, COsmCoordinateCheck::Format::Pbf, packing);
        else if (file.format() == osmium::io::file_format::xml)
            damage =
                COsmCoordinateCheck::check(nativePath, COsmCoordinateCheck::Format::Xml, packing);
        out->damagedNodes = static_cast<std::int64_t>(damage.nodes.size());
        CBuildingRelations relations;
        osmium::relations::read_relations(file, relations);
        osmium::io::Reader reader(file, osmium::osm_entity_bits::node |
                                            osmium::osm_entity_bits::way |
                                            osmium::osm_entity_bits::relation);
        using Index =
            osmium::index::map::FlexMem<osmium::unsigned_object_id_type, osmium::Location>;
        Index index;
        osmium::handler::NodeLocationsForWays<Index> locations(index);
        locations.ignore_errors();
        std::vector<osmium::Box> bounds;
        const osmium::io::Header header = reader.header();
        // Bounds whose stored values are damaged bound nothing.
        for (const osmium::Box& b : header.boxes())
            if (b.valid() && !damage.bounds)
                bounds.push_back(b);
        CUnplaceDamaged unplace(damage.nodes);
        CHandler handler(*out, std::move(bounds), damage.nodes);
        auto& outlines = relations.handler(
            [&handler](osmium::memory::Buffer&& areas) { osmium::apply(areas, handler); });
        while (osmium::memory::Buffer buffer = reader.read()) {
            osmium::apply(buffer, unplace, locations, handler, outlines);
            if (progress)
                progress(reader.offset(), reader.file_size(), *out);
        }
        reader.close();
    } catch (const std::exception& e) {
        *error = QStringLiteral("%1: not a readable OpenStreetMap extract (%2)")
                     .arg(path, QString::fromLocal8Bit(e.what()));
        return false;
    }
    if (out->nodes == 0 && out->ways == 0) {
        *error = QStringLiteral("%1: holds no OpenStreetMap data").arg(path);
        return false;
    }
    return true;
}

} // namespace COsmExtractReader
