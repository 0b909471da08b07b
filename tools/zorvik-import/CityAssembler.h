#pragma once

#include "BuildingIndex.h"
#include "OldDirectory.h"
#include "OsmExtract.h"
#include "OsmPhones.h"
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
        // Keep only objects inside (left, bottom, right, top); empty: all.
        std::optional<std::array<double, 4>> bbox;
        const OldDirectory* old = nullptr;
    };

    struct Summary {
        int filials = 0;
        int organisations = 0;
        int services = 0;
        int stations = 0;
        int streets = 0;
        int hoursNotUnderstood = 0;
        int addressFromBuilding = 0;
        QString cityCode;
        QString countryCode; // the calling code ("7", "1"); empty: not known
        QString country;     // ISO code, given or most common in the extract
        // Whose emergency numbers head the city page (an ISO code, or "+"
        // and a calling code); empty: none were written.
        QString servicesOf;
        int hoursUnderstood = 0;
        std::map<QString, int> skipped;   // reason -> objects
        std::map<QString, int> perRubric; // rubric -> filials
    };

    static constexpr double kMetroRadiusM = 2000;

    CCityAssembler(const OsmExtract& extract, const Options& options);
    ~CCityAssembler();

    DirCity build();
    const Summary& summary() const { return m_summary; }

    // A latitude and longitude inside the earth's ranges, both numbers.
    static bool validPosition(double lat, double lon);

    // Distance in metres on the earth's surface.
    static double distanceM(double lat1, double lon1, double lat2, double lon2);

private:
    struct Place;
    struct Candidate;

    void addStations();
    void collect();
    void collectObject(const OsmObject& o);
    bool addService(const OsmObject& o, const QString& rawName,
                    const std::vector<COsmPhones::Phone>& phones);
    bool placeOf(const OsmObject& o, Candidate* out);
    void nameOf(const OsmObject& o, const QString& rawName, Candidate* out);
    void describe(const OsmObject& o, Candidate* out);
    void skip(const char* reason);
    void decideCountry();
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
    std::vector<Candidate> m_candidates;
    CBuildingIndex m_buildings;
};
