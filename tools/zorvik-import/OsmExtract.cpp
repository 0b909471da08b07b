#include "OsmExtract.h"

#include "OsmMapExtract.h"
#include "OsmTagTable.h"

#include <QFile>
#include <osmium/handler.hpp>
#include <osmium/handler/node_locations_for_ways.hpp>
#include <osmium/index/map/flex_mem.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/way.hpp>
#include <osmium/visitor.hpp>

#include <cstring>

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

class CHandler : public osmium::handler::Handler {
public:
    explicit CHandler(OsmExtract& out) : m_out(out) {}

    void node(const osmium::Node& node) {
        ++m_out.nodes;
        const osmium::TagList& tags = node.tags();
        if (tags.empty())
            return;
        const bool station = isStation(tags);
        if (!station && !isCandidate(tags))
            return;
        if (!node.location().valid()) {
            ++m_out.noPosition;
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
        const char* building = tags.get_value_by_key("building");
        const bool addressed = building && std::strcmp(building, "no") != 0 &&
                               tags.has_key("addr:street") && tags.has_key("addr:housenumber");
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
            if (!n.location().valid()) {
                if (candidate || station)
                    ++m_out.noPosition;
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
            b.minLat = b.maxLat = ring[0].first;
            b.minLon = b.maxLon = ring[0].second;
            for (const auto& [lat, lon] : ring) {
                b.minLat = std::min(b.minLat, lat);
                b.maxLat = std::max(b.maxLat, lat);
                b.minLon = std::min(b.minLon, lon);
                b.maxLon = std::max(b.maxLon, lon);
            }
            b.ring = std::move(ring);
            m_out.buildings.push_back(std::move(b));
        }
    }

    void relation(const osmium::Relation&) { ++m_out.relations; }

private:
    OsmExtract& m_out;
};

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
        const osmium::io::File file(QFile::encodeName(path).toStdString());
        osmium::io::Reader reader(file, osmium::osm_entity_bits::node |
                                            osmium::osm_entity_bits::way |
                                            osmium::osm_entity_bits::relation);
        using Index =
            osmium::index::map::FlexMem<osmium::unsigned_object_id_type, osmium::Location>;
        Index index;
        osmium::handler::NodeLocationsForWays<Index> locations(index);
        locations.ignore_errors();
        CHandler handler(*out);
        while (osmium::memory::Buffer buffer = reader.read()) {
            osmium::apply(buffer, locations, handler);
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
