#pragma once

#include "BuildingIndex.h"
#include "OldDirectory.h"
#include "OsmExtract.h"
#include "OsmPhones.h"
#include "OsmTagTable.h"
#include "data/DirectoryModel.h"

#include <QString>
#include <array>
#include <map>
#include <optional>

// Turns what was read from an extract into a directory: organisations and
// their filials with rubrics, brands, keywords, addresses, telephones,
// hours, metro stations and positions; the city services; the ids (those of
// an older directory where it has the same things); counts and ranks.
class CCityAssembler {
public:
    struct Options {
        QString city;     // keep only objects in this town (addr:city); empty: all
        QString cityCode; // the city's own dialling code; empty: the most common
        QString country;  // ISO 3166 code ("RU", "US"); empty: from the extract
        // The directory's language; none: the country's (languageFor).
        std::optional<COsmTagTable::Language> language;
        // Keep only objects inside (left, bottom, right, top); empty: all.
        std::optional<std::array<double, 4>> bbox;
        // Stations this far outside --bbox are still kept.
        double stationMarginM = COsmExtractReader::kStationMarginM;
        const OldDirectory* old = nullptr;
    };

    struct Summary {
        int filials = 0;
        int organisations = 0;
        int services = 0;
        int stations = 0;
        int streets = 0;
        int hoursNotUnderstood = 0;
        // Where the filials' addresses came from: the object's own tags, the
        // building around it, the nearest addressed building or entrance
        // within kNearbyM, the nearest named street (no house), or nowhere.
        int addressOwn = 0;
        int addressFromBuilding = 0;
        int addressNearby = 0;
        int addressNearStreet = 0;
        int addressNone = 0;
        // Named objects that may be places of the directory, and why those
        // that did not become filials were left out.
        int namedSeen = 0;
        std::map<QString, int> namedLeftOut; // reason -> objects
        QString cityCode;
        QString countryCode; // the calling code ("7", "1"); empty: not known
        QString country;     // ISO code, given or most common in the extract
        COsmTagTable::Language language = COsmTagTable::Language::Russian;
        // Whose emergency numbers head the city page (an ISO code, or "+"
        // and a calling code); empty: none were written.
        QString servicesOf;
        int hoursUnderstood = 0;
        std::map<QString, int> skipped;   // reason -> objects
        std::map<QString, int> perRubric; // rubric -> filials
    };

    static constexpr double kMetroRadiusM = 2000;
    // How far an addressed building or entrance may stand from a place
    // without an address to lend it its own.
    static constexpr double kNearbyM = 50;
    // How far a named street may run from a place without an address to be
    // the street it stands by.
    static constexpr double kNearStreetM = 1000;

    CCityAssembler(const OsmExtract& extract, const Options& options);
    ~CCityAssembler();

    DirCity build();
    const Summary& summary() const { return m_summary; }
    // The part of the map the directory covers (west, south, east, north):
    // --bbox, or with --city the filials' bounds and a kilometre round
    // them; nothing when the whole extract is the city. Known after build().
    std::optional<std::array<double, 4>> mapBox() const;

    // A latitude and longitude inside the earth's ranges, both numbers.
    static bool validPosition(double lat, double lon);

    // Distance in metres on the earth's surface.
    static double distanceM(double lat1, double lon1, double lat2, double lon2);

private:
    struct Place;
    struct Candidate;

    void nameCityAndDate();
    void addStations();
    void collect();
    void collectObject(const OsmObject& o);
    bool addService(const OsmObject& o, const QString& rawName,
                    const std::vector<COsmPhones::Phone>& phones);
    bool placeOf(const OsmObject& o, Candidate* out);
    void nameOf(const OsmObject& o, const QString& rawName, Candidate* out);
    void describe(const OsmObject& o, Candidate* out);
    void skip(const char* reason, const QString& named = QString());
    bool findNearby(const OsmObject& o, Place* place) const;
    bool findStreet(const OsmObject& o, Place* place) const;
    void indexStreets();
    void decideCountry();
    void decideLanguage();
    bool findBuilding(const OsmObject& o, Place* place) const;
    void addServices();
    void assignIds();
    void addStreets();
    void addCatalog();
    void addOrganisations();
    void dialServicePhones();
    void addFilials();
    int nearestStation(double lat, double lon) const;
    bool inBox(double lat, double lon) const;

    const OsmExtract& m_extract;
    Options m_options;
    OldDirectory m_none;
    const OldDirectory& m_old;
    Summary m_summary;
    DirCity m_city;
    COsmTagTable::Language m_language = COsmTagTable::Language::Russian;
    std::vector<Candidate> m_candidates;
    CBuildingIndex m_buildings;
    // The pieces of the named streets: (street, first point) in the
    // extract's streets, filed by their bounds.
    std::vector<std::pair<int, int>> m_segments;
    CBuildingIndex m_streetIndex;
};
