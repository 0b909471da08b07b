#pragma once

#include "data/DirectoryIds.h"
#include "data/HasQuot.h"
#include "data/Vip.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// A city directory in memory, ids as they go into the files. The sample
// generator and the OpenStreetMap import fill it; CDirectoryWriter turns it
// into test.db, st.db and local.db, CDirectoryRanks fills its counts and ranks.

struct DirStation {
    int id = 0;
    QString name;
    double lat = 0;
    double lon = 0;
};

struct DirStreet {
    int id = 0;
    QString name;
    int kind = 0; // street_prefix_sprav id
};

struct DirRubric {
    int id = 0;
    QString name;
    QString index;
    int filialCount = 0;
};

struct DirSubrubric {
    int id = 0;
    int rubricId = 0;
    QString name;
    bool brand = false;
    int filialCount = 0;
};

struct DirKeyword {
    int id = 0;
    QString name;
};

struct DirOrg {
    int id = 0;
    QString name;  // legal or display name, shown as it is
    QString notes; // empty: absent
    Vip vip = Vip::Ordinary;
};

struct DirPhone {
    int code = -1; // -1: absent, the city's own code
    // A number of another country: its code as shown and dialled, "+44(20)";
    // stored in place of code (as text, which no code search compares equal).
    QString codeText;
    QString digits;
};

// One row of filial_hours: weekday 1 Monday ... 7 Sunday, minutes since
// that day's midnight; "to" past 1440 runs into the next day. A day the
// filial is shut has one row from 0 to 0, so a known week always has rows
// for all seven days, and a filial with none has unknown hours.
struct DirHours {
    int weekday = 0;
    int from = 0;
    int to = 0;
    bool operator==(const DirHours&) const = default;
};

struct DirFilial {
    int id = 0;
    int orgId = 0;
    Vip vip = Vip::Ordinary; // the organisation's, carried into every list
    QString name;            // as stored: "^" for an apostrophe, has_quot's quote left out
    HasQuot hasQuot = HasQuot::None;
    int streetId = DirectoryIds::kBlankStreet;
    int metroId = DirectoryIds::kNoStation;
    int coordId = 0;
    double lat = 0;
    double lon = 0;
    QString postIndex; // empty: absent
    QString house;
    QString korpus;
    QString office;
    QString site;
    QString mail;
    QString notes;
    QString workTime;
    std::vector<DirHours> hours; // empty: unknown
    int addrSeq = 0;
    int metroSeq = 0;
    int addrMetroSeq = 0;
    std::vector<DirPhone> phones;
    std::vector<std::pair<int, int>> rates; // (rubric id, rate)
    std::vector<int> subrubrics;            // sub-rubric and brand ids
    std::vector<int> keywords;
    QString source; // where the filial came from, kept for later updates; empty: none
};

struct DirService {
    int id = 0;
    QString name;
    QStringList phones;
};

struct DirCity {
    std::vector<DirStation> stations;
    QStringList streetKinds; // index = street_prefix_id
    std::vector<DirStreet> streets;
    std::vector<DirRubric> rubrics;       // rubrics[i].id == i + 1
    std::vector<DirSubrubric> subrubrics; // subrubrics[i].id == i + 1
    std::vector<DirKeyword> keywords;     // keywords[i].id == i + 1
    std::vector<DirOrg> orgs;
    std::vector<DirFilial> filials;
    std::vector<DirService> services;
    int version = 0;
    // The dialling code of the numbers stored without one and the country's
    // calling code ("812", "7"); no country: city_sprav is not written.
    QString cityCode;
    QString countryCode;
    bool keepSources = false; // write filial_source
    bool hoursTable = false;  // write filial_hours (DirFilial::hours)
    // Which city and as of which day (ISO yyyy-MM-dd), for the about box;
    // both empty: directory_about is not written.
    QString cityName;
    QString dataDate;
    // The language its names are written in ("ru", "en"), its country (ISO
    // "US") and the region its addresses name after the town ("CA"); no
    // language: directory_locale is not written.
    QString language;
    QString country;
    QString region;
};
