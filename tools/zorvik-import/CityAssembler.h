#pragma once

#include "OldDirectory.h"
#include "OsmExtract.h"
#include "data/DirectoryModel.h"

#include <QString>
#include <map>

// Turns what was read from an extract into a directory: organisations and
// their filials with rubrics, brands, keywords, addresses, telephones,
// hours, metro stations and positions; the city services; the ids (those of
// an older directory where it has the same things); counts and ranks.
class CCityAssembler {
public:
    struct Options {
        QString city;     // keep only objects in this town (addr:city); empty: all
        QString cityCode; // the city's own dialling code; empty: the most common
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
        std::map<QString, int> skipped;   // reason -> objects
        std::map<QString, int> perRubric; // rubric -> filials
    };

    static constexpr double kMetroRadiusM = 2000;

    CCityAssembler(const OsmExtract& extract, const Options& options);
    ~CCityAssembler();

    DirCity build();
    const Summary& summary() const { return m_summary; }

    // Distance in metres on the earth's surface.
    static double distanceM(double lat1, double lon1, double lat2, double lon2);

private:
    struct Place;
    struct Candidate;

    void addStations();
    void collect();
    bool findBuilding(const OsmObject& o, Place* place) const;
    void addServices();
    void assignIds();
    void addStreets();
    void addCatalog();
    void addOrganisations();
    void addFilials();
    int nearestStation(double lat, double lon) const;

    const OsmExtract& m_extract;
    Options m_options;
    OldDirectory m_none;
    const OldDirectory& m_old;
    Summary m_summary;
    DirCity m_city;
    std::vector<Candidate> m_candidates;
    std::multimap<std::pair<int, int>, int> m_buildingGrid; // cell -> building index
};
