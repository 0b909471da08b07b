#include "CityAssembler.h"

#include "CountryServices.h"
#include "OpeningHours.h"
#include "OsmAddress.h"
#include "OsmCountry.h"
#include "OsmPhones.h"
#include "OsmTagTable.h"
#include "cardmodel/OpenStatus.h"
#include "data/DirectoryRanks.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool inside(const std::vector<std::pair<double, double>>& ring, double lat, double lon) {
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const auto& [yi, xi] = ring[i];
        const auto& [yj, xj] = ring[j];
        if ((yi > lat) != (yj > lat) && lon < (xj - xi) * (lat - yi) / (yj - yi) + xi)
            in = !in;
    }
    return in;
}

// Metres on a plane laid on the earth at one point: near enough for the
// few hundred metres an address is looked for in.
class CPlane {
public:
    CPlane(double lat, double lon)
        : m_lat(lat), m_lon(lon), m_kx(kMetresPerDegree * std::cos(lat * M_PI / 180)) {}

    // Degrees of latitude and longitude that make at least the distance.
    double latSpan(double metres) const { return metres / kMetresPerDegree; }
    double lonSpan(double metres) const {
        return std::min(360.0, metres / std::max(m_kx, kMetresPerDegree / 1000));
    }

    // From the plane's point to the segment between two places.
    double toSegment(const std::pair<double, double>& a, const std::pair<double, double>& b) const {
        const double ax = (a.second - m_lon) * m_kx;
        const double ay = (a.first - m_lat) * kMetresPerDegree;
        const double bx = (b.second - m_lon) * m_kx;
        const double by = (b.first - m_lat) * kMetresPerDegree;
        const double dx = bx - ax;
        const double dy = by - ay;
        const double length = dx * dx + dy * dy;
        const double t = length > 0 ? std::clamp(-(ax * dx + ay * dy) / length, 0.0, 1.0) : 0.0;
        return std::hypot(ax + t * dx, ay + t * dy);
    }

    // From the plane's point to the nearest point of an outline or line.
    double toLine(const std::vector<std::pair<double, double>>& line) const {
        double best = std::numeric_limits<double>::infinity();
        if (line.size() == 1)
            return toSegment(line[0], line[0]);
        for (size_t i = 1; i < line.size(); ++i)
            best = std::min(best, toSegment(line[i - 1], line[i]));
        return best;
    }

private:
    static constexpr double kMetresPerDegree = 111320;
    double m_lat;
    double m_lon;
    double m_kx;
};

QString firstOf(const OsmObject& o, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        QString v = COsmAddress::oneLine(o.tag(k));
        if (!v.isEmpty())
            return v;
    }
    return {};
}

// The first of several values ("a;b") of a tag.
QString firstValue(const QString& text) {
    return text.section(QLatin1Char(';'), 0, 0).trimmed();
}

// The value counted most often; the first in order on a tie, empty for none.
QString mostCommon(const std::map<QString, int>& counts) {
    QString best;
    int most = 0;
    for (const auto& [value, n] : counts)
        if (n > most) {
            most = n;
            best = value;
        }
    return best;
}

bool byKey(const QString& a, const QString& b) {
    return CDirectoryRanks::sortKey(a) < CDirectoryRanks::sortKey(b);
}

// Gives every name an id: the older directory's for a name it had, new ids
// after its highest for the others, in the order of names.
QHash<QString, int> numberNames(QStringList names, const QHash<QString, int>& old, int oldMax) {
    names.removeDuplicates();
    std::stable_sort(names.begin(), names.end(), byKey);
    QHash<QString, int> ids;
    int next = oldMax;
    for (const QString& n : names)
        ids.insert(n, old.contains(n) ? old.value(n) : ++next);
    return ids;
}

} // namespace

struct CCityAssembler::Place {
    QString street;
    QString housenumber;
    QString postcode;
    QString city;
    bool fromBuilding = false;
};

struct CCityAssembler::Candidate {
    const OsmObject* object = nullptr;
    const COsmTagTable::Rubric* rubric = nullptr;
    QString name; // as stored
    QString sortKey;
    HasQuot hasQuot = HasQuot::None;
    QString brand;
    QString orgName;
    QString orgKey;
    Place place;
    COsmAddress::Street street;
    COsmAddress::House house;
    QString office;
    std::vector<COsmPhones::Phone> phones;
    QString workTime;
    QString site;
    QString mail;
    QString note;
    QStringList keywords;
    int filialId = 0;
    int orgId = 0;
    Vip vip = Vip::Ordinary;
};

CCityAssembler::CCityAssembler(const OsmExtract& extract, const Options& options)
    : m_extract(extract), m_options(options), m_old(options.old ? *options.old : m_none) {}

CCityAssembler::~CCityAssembler() = default;

double CCityAssembler::distanceM(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kEarthM = 6371000;
    constexpr double kRad = M_PI / 180;
    const double dLat = (lat2 - lat1) * kRad;
    const double dLon = (lon2 - lon1) * kRad;
    const double a =
        std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthM * std::asin(std::min(1.0, std::sqrt(a)));
}

DirCity CCityAssembler::build() {
    m_city = DirCity();
    m_city.keepSources = true;
    m_city.hoursTable = true;
    m_city.version = m_old.version + 1;
    addStations();
    for (size_t i = 0; i < m_extract.buildings.size(); ++i) {
        const OsmBuilding& b = m_extract.buildings[i];
        m_buildings.add(static_cast<int>(i), b.minLat, b.minLon, b.maxLat, b.maxLon);
    }
    indexStreets();
    collect();
    decideCountry();
    decideLanguage();
    addServices();
    addStreets();
    addCatalog();
    assignIds();
    addOrganisations();
    addFilials();
    nameCityAndDate();
    CDirectoryRanks::countMembers(m_city);
    CDirectoryRanks::rankFilials(m_city);
    m_summary.filials = static_cast<int>(m_city.filials.size());
    m_summary.organisations = static_cast<int>(m_city.orgs.size());
    m_summary.services = static_cast<int>(m_city.services.size());
    m_summary.stations = static_cast<int>(m_city.stations.size());
    m_summary.streets = static_cast<int>(m_city.streets.size()) - 1;
    return std::move(m_city);
}

void CCityAssembler::nameCityAndDate() {
    // The town asked for, else the one its places name most often.
    QString city = m_options.city;
    if (city.isEmpty()) {
        QHash<QString, int> seen;
        int best = 0;
        for (const Candidate& c : m_candidates) {
            const QString name = c.place.city.trimmed();
            if (name.isEmpty())
                continue;
            const int n = ++seen[name];
            if (n > best || (n == best && name < city)) {
                best = n;
                city = name;
            }
        }
    }
    m_city.cityName = city;
    // The data is as new as its newest edit; an extract whose objects carry
    // no time, or claim one still to come, is dated by its import.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime edit = QDateTime::fromSecsSinceEpoch(m_extract.newestEdit, Qt::UTC);
    const QDateTime day = m_extract.newestEdit > 0 && edit <= now.addDays(1) ? edit : now;
    m_city.dataDate = day.date().toString(Qt::ISODate);
}

void CCityAssembler::addStations() {
    QStringList names;
    QHash<QString, const OsmObject*> first;
    for (const OsmObject& s : m_extract.stations) {
        if (!validPosition(s.lat, s.lon))
            continue;
        if (m_options.bbox) {
            const auto [left, bottom, right, top] = *m_options.bbox;
            if (COsmExtractReader::metresOutside(s.lat, s.lon, left, bottom, right, top) >
                m_options.stationMarginM)
                continue;
        }
        const QString name = firstOf(s, {"name:ru", "name"});
        if (name.isEmpty() || first.contains(name))
            continue;
        first.insert(name, &s);
        names << name;
    }
    const QHash<QString, int> ids = numberNames(names, m_old.stationByName, m_old.maxStation);
    for (const QString& n : names)
        m_city.stations.push_back({ids.value(n), n, first.value(n)->lat, first.value(n)->lon});
    std::sort(m_city.stations.begin(), m_city.stations.end(),
              [](const DirStation& a, const DirStation& b) { return a.id < b.id; });
}

bool CCityAssembler::findBuilding(const OsmObject& o, Place* place) const {
    for (const int i : m_buildings.near(o.lat, o.lon)) {
        const OsmBuilding& b = m_extract.buildings[static_cast<size_t>(i)];
        if (o.lat < b.minLat || o.lat > b.maxLat || o.lon < b.minLon || o.lon > b.maxLon ||
            !inside(b.ring, o.lat, o.lon))
            continue;
        place->street = b.street;
        place->housenumber = b.housenumber;
        if (place->postcode.isEmpty())
            place->postcode = b.postcode;
        if (place->city.isEmpty())
            place->city = b.city;
        place->fromBuilding = true;
        return true;
    }
    return false;
}

void CCityAssembler::indexStreets() {
    for (size_t i = 0; i < m_extract.streets.size(); ++i) {
        const auto& line = m_extract.streets[i].line;
        // A street of one point is one piece of no length.
        const size_t pieces = line.size() > 1 ? line.size() - 1 : line.size();
        for (size_t j = 0; j < pieces; ++j) {
            const auto& a = line[j];
            const auto& b = line[std::min(j + 1, line.size() - 1)];
            if (!validPosition(a.first, a.second) || !validPosition(b.first, b.second))
                continue;
            m_streetIndex.add(static_cast<int>(m_segments.size()), std::min(a.first, b.first),
                              std::min(a.second, b.second), std::max(a.first, b.first),
                              std::max(a.second, b.second));
            m_segments.emplace_back(static_cast<int>(i), static_cast<int>(j));
        }
    }
}

// The nearest addressed building or entrance within kNearbyM.
bool CCityAssembler::findNearby(const OsmObject& o, Place* place) const {
    const CPlane plane(o.lat, o.lon);
    const double dLat = plane.latSpan(kNearbyM);
    const double dLon = plane.lonSpan(kNearbyM);
    const OsmBuilding* best = nullptr;
    double bestM = kNearbyM;
    for (const int i : m_buildings.within(o.lat - dLat, o.lon - dLon, o.lat + dLat, o.lon + dLon)) {
        const OsmBuilding& b = m_extract.buildings[static_cast<size_t>(i)];
        const double m = plane.toLine(b.ring);
        if (m <= bestM) {
            bestM = m;
            best = &b;
        }
    }
    if (!best)
        return false;
    place->street = best->street;
    place->housenumber = best->housenumber;
    if (place->postcode.isEmpty())
        place->postcode = best->postcode;
    if (place->city.isEmpty())
        place->city = best->city;
    return true;
}

// The nearest named street within kNearStreetM, without a house. Most
// places have one within a block: the few that do not are looked for
// again in the whole kilometre, which in a city holds thousands of pieces.
bool CCityAssembler::findStreet(const OsmObject& o, Place* place) const {
    const CPlane plane(o.lat, o.lon);
    const OsmStreet* best = nullptr;
    for (const double radius : {150.0, kNearStreetM}) {
        const double dLat = plane.latSpan(radius);
        const double dLon = plane.lonSpan(radius);
        double bestM = radius;
        for (const int i :
             m_streetIndex.within(o.lat - dLat, o.lon - dLon, o.lat + dLat, o.lon + dLon)) {
            const auto [street, at] = m_segments[static_cast<size_t>(i)];
            const OsmStreet& s = m_extract.streets[static_cast<size_t>(street)];
            const auto& line = s.line;
            const size_t next = std::min(static_cast<size_t>(at) + 1, line.size() - 1);
            const double m = plane.toSegment(line[static_cast<size_t>(at)], line[next]);
            if (m < bestM && !COsmAddress::splitStreet(s.name).name.isEmpty()) {
                bestM = m;
                best = &s;
            }
        }
        if (best)
            break;
    }
    if (!best)
        return false;
    place->street = best->name;
    place->housenumber.clear();
    return true;
}

void CCityAssembler::skip(const char* reason, const QString& named) {
    ++m_summary.skipped[QString::fromUtf8(reason)];
    if (!named.isEmpty())
        ++m_summary.namedLeftOut[named];
}

void CCityAssembler::collect() {
    if (m_extract.openWays)
        m_summary.skipped[QStringLiteral("way not closed")] += static_cast<int>(m_extract.openWays);
    if (m_extract.namedOpenWays) {
        m_summary.namedSeen += static_cast<int>(m_extract.namedOpenWays);
        m_summary.namedLeftOut[QStringLiteral("way not closed")] +=
            static_cast<int>(m_extract.namedOpenWays);
    }
    if (m_extract.noPosition)
        m_summary.skipped[QStringLiteral("no position")] += static_cast<int>(m_extract.noPosition);
    if (m_extract.damagedPosition)
        m_summary.skipped[QStringLiteral("damaged coordinates")] +=
            static_cast<int>(m_extract.damagedPosition);
    if (m_extract.outsideBounds)
        m_summary.skipped[QStringLiteral("position outside the extract's bounds")] +=
            static_cast<int>(m_extract.outsideBounds);

    for (const OsmObject& o : m_extract.objects)
        collectObject(o);
}

void CCityAssembler::collectObject(const OsmObject& o) {
    const QString rawName = firstOf(o, {"name:ru", "name", "brand:ru", "brand"});
    const auto named = [&](const char* reason) {
        return rawName.isEmpty() ? QString() : QString::fromUtf8(reason);
    };
    if (!rawName.isEmpty())
        ++m_summary.namedSeen;
    if (!validPosition(o.lat, o.lon)) {
        skip("position out of range or not a number", named("position out of range"));
        return;
    }
    if (!inBox(o.lat, o.lon)) {
        skip("outside --bbox", named("outside --bbox"));
        return;
    }
    Candidate c;
    c.object = &o;
    const auto lookup = [&o](const char* key) { return o.tag(key); };
    c.rubric = COsmTagTable::rubricOf(lookup);
    c.phones = COsmPhones::parse(o.tag("phone") + QLatin1Char(';') + o.tag("contact:phone") +
                                 QLatin1Char(';') + o.tag("contact:mobile"));
    const bool service = addService(o, rawName, c.phones);
    if (!c.rubric) {
        const QString tag = COsmTagTable::firstTag(lookup);
        const QString why = tag.isEmpty() ? named("tag not in the table")
                                          : named("tag not in the table (%1)").arg(tag);
        if (!service)
            skip("tag not in the table", why);
        else if (!rawName.isEmpty())
            ++m_summary.namedLeftOut[QStringLiteral("a city service only (%1)")
                                         .arg(tag.isEmpty() ? QStringLiteral("emergency=") +
                                                                  o.tag("emergency")
                                                            : tag)];
        return;
    }
    if (rawName.isEmpty()) {
        skip("no name");
        return;
    }
    if (!placeOf(o, &c)) {
        ++m_summary.namedLeftOut[QStringLiteral("in another town (addr:city)")];
        return;
    }
    nameOf(o, rawName, &c);
    describe(o, &c);
    m_candidates.push_back(std::move(c));
}

// Services of the city page: named police, fire and ambulance stations and
// hospitals with a telephone, besides their place in the rubrics. Whether
// the object is such a service, named or not.
bool CCityAssembler::addService(const OsmObject& o, const QString& rawName,
                                const std::vector<COsmPhones::Phone>& phones) {
    const QString amenity = o.tag("amenity");
    const bool service = amenity == QLatin1String("police") ||
                         amenity == QLatin1String("fire_station") ||
                         amenity == QLatin1String("hospital") ||
                         o.tag("emergency") == QLatin1String("ambulance_station");
    if (service && !rawName.isEmpty() && !phones.empty()) {
        QStringList texts;
        for (const COsmPhones::Phone& p : phones)
            texts << p.country + QLatin1Char('\t') + p.code + QLatin1Char('\t') + p.digits;
        m_city.services.push_back({0, rawName, texts});
    }
    return service;
}

// The address: the object's own, else the building's around it, else the
// nearest addressed building's or entrance's, else (with no street of its
// own) the nearest street's; false: the object is in another town and
// left out.
bool CCityAssembler::placeOf(const OsmObject& o, Candidate* out) {
    Candidate& c = *out;
    c.place.street = firstOf(o, {"addr:street"});
    c.place.housenumber = firstOf(o, {"addr:housenumber"});
    c.place.postcode = firstOf(o, {"addr:postcode", "contact:postcode"});
    c.place.city = firstOf(o, {"addr:city"});
    const bool whole = !c.place.street.isEmpty() && !c.place.housenumber.isEmpty();
    if (!whole && findBuilding(o, &c.place))
        ++m_summary.addressFromBuilding;
    else if (!whole && findNearby(o, &c.place))
        ++m_summary.addressNearby;
    else if (c.place.street.isEmpty() && findStreet(o, &c.place))
        ++m_summary.addressNearStreet;
    else if (c.place.street.isEmpty())
        ++m_summary.addressNone;
    else
        ++m_summary.addressOwn;
    if (!m_options.city.isEmpty() && !c.place.city.isEmpty() &&
        c.place.city.compare(m_options.city, Qt::CaseInsensitive) != 0) {
        skip("in another town (addr:city)");
        return false;
    }
    return true;
}

// The stored name and the organisation the object belongs to.
void CCityAssembler::nameOf(const OsmObject& o, const QString& rawName, Candidate* out) {
    Candidate& c = *out;
    QString name = rawName;
    if (name.size() > 1)
        c.hasQuot = HasQuotRules::forLeading(name.front().unicode());
    if (c.hasQuot != HasQuot::None)
        name.remove(0, 1);
    c.name = name.replace(QLatin1Char('\''), QLatin1Char('^'));
    c.sortKey = CDirectoryRanks::sortKey(c.name);
    c.brand = firstOf(o, {"brand:ru", "brand"});
    const QString operatorName = firstOf(o, {"operator"});
    if (!c.brand.isEmpty()) {
        c.orgKey = QStringLiteral("b\t") + c.brand;
        c.orgName = c.brand;
    } else if (!operatorName.isEmpty()) {
        c.orgKey = QStringLiteral("o\t") + rawName + QLatin1Char('\t') + operatorName;
        c.orgName = operatorName;
    } else {
        c.orgKey = QStringLiteral("s\t") + o.source();
        c.orgName = rawName;
    }
}

// Address parts, hours, contacts, keywords and the vip they make.
void CCityAssembler::describe(const OsmObject& o, Candidate* out) {
    Candidate& c = *out;
    c.street = COsmAddress::splitStreet(c.place.street);
    if (!c.street.name.isEmpty())
        c.house = COsmAddress::splitHouse(c.place.housenumber);
    if (!c.street.name.isEmpty())
        c.office = firstOf(o, {"addr:unit", "addr:flats", "level"});

    const QString hours = COsmAddress::oneLine(o.tag("opening_hours"));
    if (!hours.isEmpty()) {
        if (const std::optional<QString> w = COpeningHours::workTime(hours)) {
            c.workTime = *w;
            ++m_summary.hoursUnderstood;
        } else
            ++m_summary.hoursNotUnderstood;
    }
    c.site = firstValue(firstOf(o, {"website", "contact:website", "url"}));
    c.mail = firstValue(firstOf(o, {"email", "contact:email"}));
    c.note = firstOf(o, {"description"});
    c.keywords = COsmTagTable::keywords([&](const char* key) { return o.tag(key); });
    // Open data has no paid listings: nothing is odd, so nothing is put
    // first. Hours make a row show its hours strip; several telephones
    // without hours still open a card with all of them.
    static_assert(!VipRules::listsFirst(Vip::Second) && !VipRules::listsFirst(Vip::OtherEven));
    c.vip = !c.workTime.isEmpty() ? Vip::Second
            : c.phones.size() > 1 ? Vip::OtherEven
                                  : Vip::Ordinary;
}

void CCityAssembler::decideCountry() {
    // The country: given, or the most common addr:country of the extract.
    QString iso = m_options.country.toUpper();
    if (iso.isEmpty()) {
        std::map<QString, int> counts;
        for (const Candidate& c : m_candidates) {
            const QString v = COsmAddress::oneLine(c.object->tag("addr:country")).toUpper();
            if (!v.isEmpty())
                ++counts[v];
        }
        iso = mostCommon(counts);
    }
    // Its calling code: the country's, or the most common one the numbers
    // are written with.
    QString calling = COsmCountry::callingCode(iso);
    if (calling.isEmpty()) {
        std::map<QString, int> counts;
        for (const Candidate& c : m_candidates)
            for (const COsmPhones::Phone& p : c.phones)
                if (!p.country.isEmpty())
                    ++counts[p.country];
        calling = mostCommon(counts);
    }
    m_summary.country = iso;
    m_summary.countryCode = calling;

    // The city's own code: given, or the most common fixed-line code of the
    // country (in Russia not a mobile 9xx; nowhere the free 800).
    QString cityCode = m_options.cityCode;
    if (cityCode.isEmpty()) {
        std::map<QString, int> counts;
        for (const Candidate& c : m_candidates)
            for (const COsmPhones::Phone& p : c.phones)
                if (!p.code.isEmpty() && (p.country.isEmpty() || p.country == calling) &&
                    !(calling == QLatin1String("7") && p.code.startsWith(QLatin1Char('9'))) &&
                    p.code != QLatin1String("800"))
                    ++counts[p.code];
        cityCode = mostCommon(counts);
    }
    m_summary.cityCode = cityCode;
    // A directory without a country would be read as St Petersburg's; one
    // whose numbers name none is taken to be Russian for their form only.
    m_city.countryCode = calling.isEmpty() ? QStringLiteral("7") : calling;
    m_city.cityCode = cityCode;
}

void CCityAssembler::decideLanguage() {
    m_language = m_options.language.value_or(
        COsmTagTable::languageFor(m_summary.country, m_summary.countryCode));
    m_summary.language = m_language;
    m_city.language = COsmTagTable::languageCode(m_language);
    m_city.country = m_summary.country;
    // The region an address names after its town ("CA"): the one its
    // places name most often.
    std::map<QString, int> regions;
    for (const Candidate& c : m_candidates) {
        const QString v = COsmAddress::oneLine(c.object->tag("addr:state"));
        if (!v.isEmpty())
            ++regions[v];
    }
    m_city.region = mostCommon(regions);
    if (m_language == COsmTagTable::Language::Russian)
        return;
    // The keywords were taken in Russian while the country was not yet
    // known. An English street's kind stays in its name, where its readers
    // look for it ("7th Street"): the kind words are Russian ones only.
    for (Candidate& c : m_candidates)
        c.keywords =
            COsmTagTable::keywords([&](const char* key) { return c.object->tag(key); }, m_language);
}

void CCityAssembler::addServices() {
    std::vector<DirService> found = std::move(m_city.services);
    m_city.services.clear();
    // The numbers the country's people dial go first, then what the extract
    // holds; a country the table does not know gets only 112, where that is
    // the emergency number: a wrong emergency number is worse than none.
    const CCountryServices::Found country =
        CCountryServices::forCountry(m_summary.country, m_summary.countryCode);
    if (!country.lines.empty())
        m_summary.servicesOf = country.country;
    for (const CCountryServices::Line& line : country.lines)
        m_city.services.push_back({0, line.name, line.phones});
    std::stable_sort(found.begin(), found.end(), [](const DirService& a, const DirService& b) {
        return byKey(a.name, b.name);
    });
    QSet<QString> seen;
    for (const DirService& s : m_city.services)
        seen.insert(s.name);
    for (DirService& s : found) {
        if (seen.contains(s.name))
            continue;
        seen.insert(s.name);
        m_city.services.push_back(std::move(s));
    }
    // The page dials the city's own code before the text, so numbers in the
    // city's code are kept as their digits; others carry their code.
    // (The code is known once the filials' telephones are counted.)
    int next = m_old.maxService;
    QSet<int> used;
    for (DirService& s : m_city.services) {
        const int old = m_old.serviceByName.value(s.name, 0);
        s.id = old && !used.contains(old) ? old : ++next;
        used.insert(s.id);
    }
    std::sort(m_city.services.begin(), m_city.services.end(),
              [](const DirService& a, const DirService& b) { return a.id < b.id; });
}

void CCityAssembler::addStreets() {
    // Kind 0 is the blank kind of streets written without one.
    QStringList kinds;
    QStringList streets;
    const auto add = [&](const COsmAddress::Street& street) {
        if (street.name.isEmpty())
            return;
        if (!street.kind.isEmpty())
            kinds << street.kind;
        streets << street.name + QLatin1Char('\t') + street.kind;
    };
    for (const Candidate& c : m_candidates)
        add(c.street);
    // Every named street of the city, with a business or not, so that
    // anyone can look for what is on their street.
    const std::optional<std::array<double, 4>> box = mapBox();
    for (const OsmStreet& street : m_extract.streets) {
        const bool inside =
            !box || std::any_of(street.line.begin(), street.line.end(), [&](const auto& p) {
                const auto [left, bottom, right, top] = *box;
                return p.second >= left && p.second <= right && p.first >= bottom && p.first <= top;
            });
        if (inside)
            add(COsmAddress::splitStreet(street.name));
    }
    QHash<QString, int> oldKinds = m_old.kindByName;
    oldKinds.insert(QString(), 0);
    kinds << QString();
    const QHash<QString, int> kindIds = numberNames(kinds, oldKinds, m_old.maxKind);
    std::vector<std::pair<int, QString>> kindRows;
    for (auto it = kindIds.begin(); it != kindIds.end(); ++it)
        kindRows.emplace_back(it.value(), it.key());
    std::sort(kindRows.begin(), kindRows.end());
    int at = 0;
    for (const auto& [id, name] : kindRows) {
        // street_prefix_sprav ids double as list indexes in the model.
        while (at < id) {
            m_city.streetKinds << QString();
            ++at;
        }
        m_city.streetKinds << name;
        ++at;
    }

    // The search form's street list leaves out ids 0 to 9, the directory
    // files' placeholders (1 is the blank street): real streets begin at 10,
    // and a street an older import numbered below that gets a new id.
    QHash<QString, int> oldStreets = m_old.streetByKey;
    oldStreets.removeIf([](const QHash<QString, int>::iterator it) {
        return it.value() < DirectoryIds::kFirstStreet;
    });
    const QHash<QString, int> ids =
        numberNames(streets, oldStreets, std::max(m_old.maxStreet, DirectoryIds::kFirstStreet - 1));
    m_city.streets.push_back({1, QString(), 0});
    for (auto it = ids.begin(); it != ids.end(); ++it)
        m_city.streets.push_back({it.value(), it.key().section(QLatin1Char('\t'), 0, 0),
                                  kindIds.value(it.key().section(QLatin1Char('\t'), 1))});
    std::sort(m_city.streets.begin(), m_city.streets.end(),
              [](const DirStreet& a, const DirStreet& b) { return a.id < b.id; });
}

void CCityAssembler::addCatalog() {
    QStringList rubrics;
    QStringList keywords;
    for (const Candidate& c : m_candidates) {
        rubrics << COsmTagTable::rubricName(*c.rubric, m_language);
        keywords << c.keywords;
    }
    const QHash<QString, int> rubricIds = numberNames(rubrics, m_old.rubricByName, m_old.maxRubric);
    for (auto it = rubricIds.begin(); it != rubricIds.end(); ++it)
        m_city.rubrics.push_back({it.value(), it.key(), CDirectoryRanks::letterIndex(it.key()), 0});
    std::sort(m_city.rubrics.begin(), m_city.rubrics.end(),
              [](const DirRubric& a, const DirRubric& b) { return a.id < b.id; });

    // Sub-rubrics and brands, keyed by rubric, kind and name.
    QStringList subs;
    for (const Candidate& c : m_candidates) {
        const int rubric = rubricIds.value(COsmTagTable::rubricName(*c.rubric, m_language));
        subs << OldDirectory::subrubricKey(
            rubric, COsmTagTable::subrubricName(*c.rubric, m_language), false);
        if (!c.brand.isEmpty())
            subs << OldDirectory::subrubricKey(rubric, c.brand, true);
    }
    const QHash<QString, int> subIds = numberNames(subs, m_old.subrubricByKey, m_old.maxSubrubric);
    static const QRegularExpression kKey(QStringLiteral("^(\\d+)([bs])(.*)$"));
    for (auto it = subIds.begin(); it != subIds.end(); ++it) {
        const QRegularExpressionMatch m = kKey.match(it.key());
        m_city.subrubrics.push_back({it.value(), m.captured(1).toInt(), m.captured(3),
                                     m.captured(2) == QLatin1String("b"), 0});
    }
    std::sort(m_city.subrubrics.begin(), m_city.subrubrics.end(),
              [](const DirSubrubric& a, const DirSubrubric& b) { return a.id < b.id; });

    const QHash<QString, int> keywordIds =
        numberNames(keywords, m_old.keywordByName, m_old.maxKeyword);
    for (auto it = keywordIds.begin(); it != keywordIds.end(); ++it)
        m_city.keywords.push_back({it.value(), it.key()});
    std::sort(m_city.keywords.begin(), m_city.keywords.end(),
              [](const DirKeyword& a, const DirKeyword& b) { return a.id < b.id; });
}

void CCityAssembler::assignIds() {
    // Filials in name order, each keeping the id it had before.
    std::vector<Candidate*> order;
    for (Candidate& c : m_candidates)
        order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [](const Candidate* a, const Candidate* b) {
        if (a->sortKey != b->sortKey)
            return a->sortKey < b->sortKey;
        return a->object->type != b->object->type ? a->object->type < b->object->type
                                                  : a->object->id < b->object->id;
    });
    QSet<int> used;
    for (Candidate* c : order) {
        const int old = m_old.filialBySource.value(c->object->source(), 0);
        if (old && !used.contains(old)) {
            c->filialId = old;
            used.insert(old);
        }
    }
    int next = m_old.maxFilial;
    for (Candidate* c : order)
        if (!c->filialId)
            c->filialId = ++next;

    // Organisations in the order of their first filial.
    std::sort(order.begin(), order.end(),
              [](const Candidate* a, const Candidate* b) { return a->filialId < b->filialId; });
    // An organisation keeps the id its first filial known before had.
    QHash<QString, std::vector<const Candidate*>> members;
    for (const Candidate* c : order)
        members[c->orgKey].push_back(c);
    QHash<QString, int> orgIds;
    QSet<int> usedOrgs;
    for (const Candidate* c : order) {
        if (orgIds.contains(c->orgKey))
            continue;
        int id = 0;
        for (const Candidate* d : members.value(c->orgKey)) {
            const int old = m_old.orgBySource.value(d->object->source(), 0);
            if (old && !usedOrgs.contains(old)) {
                id = old;
                break;
            }
        }
        orgIds.insert(c->orgKey, id);
        if (id)
            usedOrgs.insert(id);
    }
    int nextOrg = m_old.maxOrg;
    for (Candidate* c : order) {
        int& id = orgIds[c->orgKey];
        if (!id)
            id = ++nextOrg;
        c->orgId = id;
    }
}

void CCityAssembler::addOrganisations() {
    std::map<int, DirOrg> orgs;
    std::map<int, std::vector<const Candidate*>> members;
    for (const Candidate& c : m_candidates) {
        members[c.orgId].push_back(&c);
        orgs[c.orgId] = {c.orgId, c.orgName, QString(), Vip::Ordinary};
    }
    for (auto& [id, org] : orgs) {
        // The list of a search shows the organisation's vip: the hours strip
        // only when every filial has hours, all telephones when any has
        // several.
        bool allHours = true;
        bool anyMore = false;
        for (const Candidate* c : members[id]) {
            allHours = allHours && !c->workTime.isEmpty();
            anyMore = anyMore || VipRules::isSpecial(c->vip);
        }
        org.vip = allHours ? Vip::Second : anyMore ? Vip::OtherEven : Vip::Ordinary;
        m_city.orgs.push_back(org);
    }
}

// The city page's service numbers as the page dials them.
void CCityAssembler::dialServicePhones() {
    const QString cityCode = m_summary.cityCode;
    const QString country = m_city.countryCode;
    for (DirService& s : m_city.services) {
        for (QString& phone : s.phones) {
            if (phone.count(QLatin1Char('\t')) != 2)
                continue;
            const QString from = phone.section(QLatin1Char('\t'), 0, 0);
            const QString code = phone.section(QLatin1Char('\t'), 1, 1);
            const QString digits = phone.section(QLatin1Char('\t'), 2);
            // The page dials the city's own code before the city's own
            // numbers and dials a service number as written; a
            // number of elsewhere is written whole, as it is dialled.
            if (!from.isEmpty() && from != country)
                phone =
                    QLatin1Char('+') + from + QLatin1Char('(') + code + QLatin1Char(')') + digits;
            else if (code.isEmpty() || code == cityCode)
                phone = digits;
            else if (country == QLatin1String("7"))
                phone = QStringLiteral("8") + code + digits;
            else
                phone = QLatin1Char('+') + country + QLatin1Char('(') + code + QLatin1Char(')') +
                        digits;
        }
    }
}

void CCityAssembler::addFilials() {
    dialServicePhones();
    const QString cityCode = m_summary.cityCode;
    const QString country = m_city.countryCode;
    QHash<QString, int> rubricIds;
    for (const DirRubric& r : m_city.rubrics)
        rubricIds.insert(r.name, r.id);
    QHash<QString, int> subIds;
    for (const DirSubrubric& s : m_city.subrubrics)
        subIds.insert(OldDirectory::subrubricKey(s.rubricId, s.name, s.brand), s.id);
    QHash<QString, int> keywordIds;
    for (const DirKeyword& k : m_city.keywords)
        keywordIds.insert(k.name, k.id);
    QHash<QString, int> streetIds;
    for (const DirStreet& s : m_city.streets)
        streetIds.insert(s.name + QLatin1Char('\t') + m_city.streetKinds.value(s.kind), s.id);

    for (const Candidate& c : m_candidates) {
        DirFilial f;
        f.id = c.filialId;
        f.orgId = c.orgId;
        f.vip = c.vip;
        f.name = c.name;
        f.hasQuot = c.hasQuot;
        f.streetId = c.street.name.isEmpty()
                         ? DirectoryIds::kBlankStreet
                         : streetIds.value(c.street.name + QLatin1Char('\t') + c.street.kind,
                                           DirectoryIds::kBlankStreet);
        f.metroId = nearestStation(c.object->lat, c.object->lon);
        f.coordId = f.id;
        f.lat = c.object->lat;
        f.lon = c.object->lon;
        f.postIndex = c.place.postcode;
        f.house = c.house.house;
        f.korpus = c.house.korpus;
        f.office = c.office;
        f.site = c.site;
        f.mail = c.mail;
        f.notes = c.note;
        f.workTime = c.workTime;
        f.hours = COpenStatus::rowsFromWorkTime(c.workTime);
        for (const COsmPhones::Phone& p : c.phones) {
            DirPhone phone;
            if (!p.country.isEmpty() && p.country != country)
                phone.codeText =
                    QLatin1Char('+') + p.country + QLatin1Char('(') + p.code + QLatin1Char(')');
            else
                phone.code = p.code.isEmpty() || p.code == cityCode ? -1 : p.code.toInt();
            phone.digits = p.digits;
            f.phones.push_back(phone);
        }
        const QString rubric = COsmTagTable::rubricName(*c.rubric, m_language);
        const int rubricId = rubricIds.value(rubric);
        f.rates.emplace_back(rubricId, 0);
        f.subrubrics.push_back(subIds.value(OldDirectory::subrubricKey(
            rubricId, COsmTagTable::subrubricName(*c.rubric, m_language), false)));
        if (!c.brand.isEmpty())
            f.subrubrics.push_back(
                subIds.value(OldDirectory::subrubricKey(rubricId, c.brand, true)));
        for (const QString& k : c.keywords)
            f.keywords.push_back(keywordIds.value(k));
        std::sort(f.keywords.begin(), f.keywords.end());
        f.source = c.object->source();
        ++m_summary.perRubric[rubric];
        m_city.filials.push_back(std::move(f));
    }
    std::sort(m_city.filials.begin(), m_city.filials.end(),
              [](const DirFilial& a, const DirFilial& b) { return a.id < b.id; });
}

bool CCityAssembler::validPosition(double lat, double lon) {
    return std::isfinite(lat) && std::isfinite(lon) && lat >= -90 && lat <= 90 && lon >= -180 &&
           lon <= 180;
}

std::optional<std::array<double, 4>> CCityAssembler::mapBox() const {
    if (m_options.bbox)
        return m_options.bbox;
    if (m_options.city.isEmpty() || m_candidates.empty())
        return std::nullopt;
    double west = 180;
    double south = 90;
    double east = -180;
    double north = -90;
    for (const Candidate& c : m_candidates) {
        west = std::min(west, c.object->lon);
        east = std::max(east, c.object->lon);
        south = std::min(south, c.object->lat);
        north = std::max(north, c.object->lat);
    }
    // A kilometre round the city's places, as the map shows them.
    const CPlane plane((south + north) / 2, (west + east) / 2);
    const double dLat = plane.latSpan(1000);
    const double dLon = plane.lonSpan(1000);
    return std::array<double, 4>{std::max(-180.0, west - dLon), std::max(-90.0, south - dLat),
                                 std::min(180.0, east + dLon), std::min(90.0, north + dLat)};
}

bool CCityAssembler::inBox(double lat, double lon) const {
    if (!m_options.bbox)
        return true;
    const auto [left, bottom, right, top] = *m_options.bbox;
    return lon >= left && lon <= right && lat >= bottom && lat <= top;
}

int CCityAssembler::nearestStation(double lat, double lon) const {
    int best = DirectoryIds::kNoStation;
    double bestM = kMetroRadiusM;
    // A degree of latitude is 111 km everywhere: stations farther north or
    // south than the radius need no exact distance.
    const double latSpan = kMetroRadiusM / 111000.0;
    for (const DirStation& s : m_city.stations) {
        if (std::abs(s.lat - lat) > latSpan)
            continue;
        const double m = distanceM(lat, lon, s.lat, s.lon);
        if (m <= bestM) {
            bestM = m;
            best = s.id;
        }
    }
    return best;
}
