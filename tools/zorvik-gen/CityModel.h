#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The sample city in memory, ids as they go into the files. The builder fills
// it from the seed; the writer turns it into test.db, st.db and local.db.

struct GenStation {
    int id = 0;
    QString name;
    double lat = 0;
    double lon = 0;
};

struct GenStreet {
    int id = 0;
    QString name;
    int kind = 0; // street_prefix_sprav id
};

struct GenRubric {
    int id = 0;
    QString name;
    QString index;
    int filialCount = 0;
};

struct GenSubrubric {
    int id = 0;
    int rubricId = 0;
    QString name;
    bool brand = false;
    int filialCount = 0;
};

struct GenKeyword {
    int id = 0;
    QString name;
};

struct GenOrg {
    int id = 0;
    QString name;  // legal or display name, shown as it is
    QString notes; // empty: absent
    int vip = 0;
};

struct GenPhone {
    int code = -1; // -1: absent, the city's own code
    QString digits;
};

struct GenFilial {
    int id = 0;
    int orgId = 0;
    int vip = 0;  // the organisation's, carried into every list
    QString name; // as stored: "^" for an apostrophe, has_quot's quote left out
    int hasQuot = 0;
    int streetId = 1;
    int metroId = 0; // 0: absent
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
    int addrSeq = 0;
    int metroSeq = 0;
    int addrMetroSeq = 0;
    std::vector<GenPhone> phones;
    std::vector<std::pair<int, int>> rates; // (rubric id, rate)
    std::vector<int> subrubrics;            // sub-rubric and brand ids
    std::vector<int> keywords;
};

struct GenService {
    int id = 0;
    QString name;
    QStringList phones;
};

struct GenCity {
    std::vector<GenStation> stations;
    QStringList streetKinds; // index = street_prefix_id
    std::vector<GenStreet> streets;
    std::vector<GenRubric> rubrics;       // rubrics[i].id == i + 1
    std::vector<GenSubrubric> subrubrics; // subrubrics[i].id == i + 1
    std::vector<GenKeyword> keywords;     // keywords[i].id == i + 1
    std::vector<GenOrg> orgs;
    std::vector<GenFilial> filials;
    std::vector<GenService> services;
    int version = 0;
};
