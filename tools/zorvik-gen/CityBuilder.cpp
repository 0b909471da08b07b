/*
 * Generates a complete demo city in memory from a seed and a wanted number of filials. build()
 * fills m_city in a fixed order: places, catalogue, services, organisations, and last the counts
 * and ranks. Plans kept beside the rows hold what only the generator needs, and are found by the
 * same ids. An organisation is drawn once into an OrgPlan and then copied into its filials with
 * small variations. The draws come from the one m_rnd, so their order is part of the result:
 * adding, dropping or moving one changes what comes after it.
 */
#include "CityBuilder.h"

#include "CityPlaces.h"
#include "NameParts.h"
#include "cardmodel/OpenStatus.h"
#include "data/DirectoryRanks.h"
#include "listing/RowTexts.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

QString u8(const char* s) {
    return QString::fromUtf8(s);
}
// Null means "no entries" and gives an empty list. An empty but non-null string would give a list
// with one empty entry, because split keeps empty parts.
QStringList u8list(const char* s) {
    return s ? u8(s).split(QLatin1Char('|')) : QStringList();
}

using CDirectoryRanks::sortKey;

// Names with equal keys compare as equal; the stable sorts that use this then keep them in
// catalogue order, so ids do not depend on the sort's implementation.
bool byKey(const QString& a, const QString& b) {
    return sortKey(a) < sortKey(b);
}

// Six decimals, about a tenth of a metre: 59.93428371 becomes 59.934284.
double round6(double v) {
    return std::round(v * 1e6) / 1e6;
}

} // namespace

// Kept at the index that equals the street's id, so the rows for placeholder streets have empty
// plans of their own.
struct CCityBuilder::StreetPlan {
    std::vector<int> stations; // station ids
    double lat = 0;
    double lon = 0;
    int maxHouse = 0;
    int postIndex = 0;
};

// Kept at index id - 1, beside the rubric's row in m_city.rubrics.
struct CCityBuilder::RubricPlan {
    int id = 0;
    // Points into the catalogue's own storage, which has to outlive the builder.
    const RubricCatalog::Rubric* spec = nullptr;
    QStringList kinds;
    std::vector<int> subs;              // sub-rubric ids
    std::vector<int> brands;            // brand ids
    std::vector<int> openBrands;        // brands any organisation may carry
    std::map<QString, int> chainBrands; // chains that are the rubric's own brands
    std::vector<int> keywords;
    // The last number given to a numbered organisation of this rubric; it only rises, so such
    // names do not repeat within the rubric.
    int numberSeq = 0;
};

// What the filials of one organisation share. The draw methods fill it step by step, and later
// ones read what earlier ones set.
struct CCityBuilder::OrgPlan {
    int id = 0;
    QString name;
    HasQuot hasQuot = HasQuot::None;
    // The bare name without kind or quotes, from which the site and the legal name are made. Empty
    // when the name is only a number.
    QString stem;
    Vip vip = Vip::Ordinary;
    bool chain = false;
    bool branches = false;
    // The number of the first office; a filial adds its own index to it. Used only when branches
    // is set.
    int branchBase = 0;
    std::vector<int> rubrics; // ids
    std::vector<int> subs;
    std::vector<int> keywords;
    QString site;
    QString mail;
    QString workTime;
    RubricCatalog::Hours hours = RubricCatalog::Hours::Retail;
    // Filled for chains only, whose filials list it as their first phone.
    DirPhone central;
};

CCityBuilder::CCityBuilder(std::uint64_t seed, int filialCount)
    : m_rnd(seed), m_target(filialCount), m_nextOrgId(1000001) {}

// Defaulted here, where the plan structs are complete: destroying the containers that hold them
// needs their full definitions.
CCityBuilder::~CCityBuilder() = default;

DirCity CCityBuilder::build() {
    m_city.version = 5;
    m_city.hoursTable = true;
    // The demo is a St Petersburg directory, and says so.
    m_city.cityCode = QStringLiteral("812");
    m_city.countryCode = QStringLiteral("7");
    // Organisations come last because they draw from the street plans, the rubric plans and the
    // keyword rows that the earlier steps make.
    addPlaces();
    addCatalog();
    addServices();
    addOrganisations();
    // Both need the finished list of filials, so nothing may be added to the city after them.
    CDirectoryRanks::countMembers(m_city);
    CDirectoryRanks::rankFilials(m_city);
    // Moves the city out, so one builder is good for one call.
    return std::move(m_city);
}

// Stations and streets are sorted by name before they are numbered, so a lower id also means an
// earlier place in the alphabet.
void CCityBuilder::addPlaces() {
    std::vector<CityPlaces::Station> stations = CityPlaces::stations();
    std::stable_sort(stations.begin(), stations.end(),
                     [](const auto& a, const auto& b) { return byKey(u8(a.name), u8(b.name)); });
    // Streets refer to their stations by name; this turns the names into ids.
    std::map<QString, int> stationIds;
    for (const auto& s : stations) {
        const int id = static_cast<int>(m_city.stations.size()) + 1;
        m_city.stations.push_back({id, u8(s.name), s.lat, s.lon});
        stationIds[u8(s.name)] = id;
    }

    for (const char* kind : CityPlaces::streetKinds())
        m_city.streetKinds << u8(kind);

    // The placeholder rows: the blank street of filials that have no street
    // address, the others reserved and unused.
    const auto& reserved = CityPlaces::placeholderStreets();
    // r moves on only for the ids that are not blank, so the reserved names fill the places around
    // the blank street without a gap.
    for (int id = 0, r = 0; id < DirectoryIds::kFirstStreet; ++id)
        m_city.streets.push_back(
            {id, id == DirectoryIds::kBlankStreet ? QString() : u8(reserved[r++]), 0});
    // Plans and weights must stay as long as m_city.streets, because a drawn index serves as the
    // street id in all three.
    m_streetPlans.resize(DirectoryIds::kFirstStreet);
    // Weight 0 keeps the placeholders out of the draw in placeOnStreet, which would find no
    // station in their empty plans.
    m_streetWeights.assign(DirectoryIds::kFirstStreet, 0);

    std::vector<CityPlaces::Street> streets = CityPlaces::streets();
    // The kind is part of the key, so two streets with the same name but different kinds get a
    // settled order.
    std::stable_sort(streets.begin(), streets.end(), [](const auto& a, const auto& b) {
        return byKey(u8(a.name) + QLatin1Char(' ') + u8(CityPlaces::streetKinds()[a.kind]),
                     u8(b.name) + QLatin1Char(' ') + u8(CityPlaces::streetKinds()[b.kind]));
    });
    for (const auto& s : streets) {
        // No + 1 here, unlike the stations: the street rows start at id 0.
        const int id = static_cast<int>(m_city.streets.size());
        m_city.streets.push_back({id, u8(s.name), s.kind});
        StreetPlan plan;
        // at() throws for a station name that the station list does not have, so a misspelt
        // catalogue entry stops the build.
        for (const QString& st : u8list(s.stations))
            plan.stations.push_back(stationIds.at(st));
        // Needs at least one station per street; station ids start at 1, hence the - 1.
        const DirStation& near = m_city.stations[plan.stations.front() - 1];
        // Up to about 450 m either way. At 60 degrees north a degree of longitude is half as long
        // as one of latitude, so the second range is twice as wide.
        plan.lat = near.lat + m_rnd.between(-0.004, 0.004);
        plan.lon = near.lon + m_rnd.between(-0.008, 0.008);
        // Streets that pass more stations are longer: with three stations the highest house is
        // between 45 and 120.
        plan.maxHouse = m_rnd.range(15, 40) * static_cast<int>(plan.stations.size());
        // Steps of ten from 190000 to 199400, which leave the last digit for placeOnStreet to
        // vary.
        plan.postIndex = 190000 + m_rnd.range(0, 940) * 10;
        // One station gives weight 1, two give 4, three give 7, so long streets collect more
        // filials.
        m_streetWeights.push_back(1 + 3 * (static_cast<int>(plan.stations.size()) - 1));
        m_streetPlans.push_back(std::move(plan));
    }
}

// Numbers keywords, rubrics and sub-rubrics, and keeps a plan for each rubric with the ids that
// organisations later draw from.
void CCityBuilder::addCatalog() {
    std::vector<const RubricCatalog::Rubric*> specs;
    for (const auto& r : RubricCatalog::rubrics())
        specs.push_back(&r);
    std::stable_sort(specs.begin(), specs.end(),
                     [](auto* a, auto* b) { return byKey(u8(a->name), u8(b->name)); });

    // General and rubric keywords go into one list first, so that a word used by several rubrics
    // ends up with a single id.
    QStringList words = u8list(RubricCatalog::generalKeywords());
    for (auto* spec : specs)
        words += u8list(spec->keywords);
    words.removeDuplicates();
    std::stable_sort(words.begin(), words.end(), byKey);
    std::map<QString, int> keywordIds;
    for (const QString& w : words) {
        const int id = static_cast<int>(m_city.keywords.size()) + 1;
        m_city.keywords.push_back({id, w});
        keywordIds[w] = id;
    }

    for (auto* spec : specs) {
        RubricPlan plan;
        // The row's index plus one; the rest of the class depends on this when it looks a plan up
        // at id - 1.
        plan.id = static_cast<int>(m_city.rubrics.size()) + 1;
        plan.spec = spec;
        plan.kinds = u8list(spec->kinds);
        const QString name = u8(spec->name);
        m_city.rubrics.push_back({plan.id, name, CDirectoryRanks::letterIndex(name), 0});
        // Sub-rubrics and brands share one table and one run of ids; only the flag tells them
        // apart. A rubric with two of one and three of the other takes five ids in a row.
        for (const QString& s : u8list(spec->subs)) {
            plan.subs.push_back(static_cast<int>(m_city.subrubrics.size()) + 1);
            m_city.subrubrics.push_back({plan.subs.back(), plan.id, s, false, 0});
        }
        const QStringList chains = u8list(spec->chains);
        for (const QString& b : u8list(spec->brands)) {
            plan.brands.push_back(static_cast<int>(m_city.subrubrics.size()) + 1);
            m_city.subrubrics.push_back({plan.brands.back(), plan.id, b, true, 0});
            // A chain's brand belongs to the chain's filials only.
            if (chains.contains(b))
                plan.chainBrands[b] = plan.brands.back();
            else
                plan.openBrands.push_back(plan.brands.back());
        }
        // The tree joins every rubric to its sub-rubrics: a rubric without any
        // keeps one nameless row, which holds all of its filials.
        if (plan.subs.empty() && plan.brands.empty()) {
            plan.subs.push_back(static_cast<int>(m_city.subrubrics.size()) + 1);
            m_city.subrubrics.push_back({plan.subs.back(), plan.id, QLatin1String(""), false, 0});
        }
        // Cannot miss: the same lists were merged into the words above.
        for (const QString& k : u8list(spec->keywords))
            plan.keywords.push_back(keywordIds.at(k));
        // Pushed together with the plan, because the weighted draw returns an index that is used
        // for m_rubricPlans.
        m_rubricWeights.push_back(spec->weight);
        m_rubricPlans.push_back(std::move(plan));
    }
}

// Services keep their catalogue order; unlike stations and rubrics they are not sorted before they
// are numbered.
void CCityBuilder::addServices() {
    for (const auto& s : CityPlaces::services())
        m_city.services.push_back(
            {static_cast<int>(m_city.services.size()) + 1, u8(s.name), u8list(s.phones)});
}

void CCityBuilder::addOrganisations() {
    // Chains first, within a sixth of the city; then single organisations
    // with one to a few filials until the count is reached.
    const int chainSize = std::max(2, m_target * 15 / 10000);
    // For 10000 filials the chain size is 15 and the budget 1500; a chain then gets 15 to 22
    // filials. For 100 filials the size is the minimum of 2 and the budget 15.
    const int chainBudget = m_target * 15 / 100;
    int used = 0;
    // The chains known by their brands come first, so that a small city has them too.
    for (const bool branded : {true, false}) {
        for (int r = 0; r < static_cast<int>(m_rubricPlans.size()); ++r) {
            for (const QString& chain : u8list(m_rubricPlans[r].spec->chains)) {
                // count() is 0 or 1, so a chain is taken up in one of the two passes and passed
                // over in the other.
                if (m_rubricPlans[r].chainBrands.count(chain) != (branded ? 1u : 0u))
                    continue;
                const int size = chainSize + m_rnd.below(chainSize / 2 + 1);
                // Goes on instead of stopping, since a later chain may draw a smaller size that
                // still fits. The draw has been made by then even when the chain is left out.
                if (used + size > chainBudget)
                    continue;
                addOrganisation(r, chain, size);
                used += size;
            }
        }
    }
    while (m_nextFilialId <= m_target) {
        const int roll = m_rnd.below(100);
        // Of 100 organisations about 72 have one filial, 14 two, 7 three and 7 four to eight. The
        // second draw is made only in that last case.
        int size = roll < 72 ? 1 : roll < 86 ? 2 : roll < 93 ? 3 : m_rnd.range(4, 8);
        // Cuts the last organisation to the room left: with a target of 100 and next id 99, at
        // most two filials.
        size = std::min(size, m_target - m_nextFilialId + 1);
        addOrganisation(m_rnd.weighted(m_rubricWeights), QString(), size);
    }
}

// rubric is an index into m_rubricPlans, not a rubric id. The identity is drawn first, because the
// sub-rubrics build on a chain's brand and the contacts on the stem; the notes need the finished
// sub-rubrics.
void CCityBuilder::addOrganisation(int rubric, const QString& chain, int filials) {
    const RubricPlan& plan = m_rubricPlans[rubric];
    OrgPlan org;
    org.id = m_nextOrgId++;
    org.chain = !chain.isEmpty();
    org.hours = plan.spec->hours;
    drawIdentity(plan, chain, &org);
    drawMemberships(plan, &org);
    drawKeywords(plan, &org);
    drawContacts(&org);
    const QString legal = legalName(org);
    m_city.orgs.push_back({org.id, legal, drawNotes(org), org.vip});
    for (int b = 0; b < filials; ++b)
        addFilial(org, b);
}

// The name and the vip: a chain's from its own name, a single
// organisation's drawn.
void CCityBuilder::drawIdentity(const RubricPlan& plan, const QString& chain, OrgPlan* out) {
    OrgPlan& org = *out;
    const auto own = plan.chainBrands.find(chain);
    // 0 stands for "no brand", which is free to use because sub-rubric ids start at 1.
    const int chainBrand = org.chain && own != plan.chainBrands.end() ? own->second : 0;
    if (org.chain) {
        org.stem = chain;
        // A chain known by its brand is named by it alone: "Пятёрочка".
        org.name = chainBrand
                       ? chain
                       : plan.kinds.front() + QStringLiteral(" \"") + chain + QLatin1Char('"');
        // A bank's offices carry their numbers in the name.
        org.branches = plan.kinds.front() == QStringLiteral("Банк");
        // Goes in before drawSubrubrics runs, which then counts it as the first of the
        // organisation's one to three.
        if (chainBrand)
            org.subs.push_back(chainBrand);
        // A multiple of ten from 10 to 600.
        org.branchBase = m_rnd.range(1, 60) * 10;
        // Chains are 40% First, 40% Second and 20% Ordinary; single organisations below are 84%
        // Ordinary, 6% First, 8% Second and 2% OtherOdd.
        const int roll = m_rnd.below(100);
        org.vip = roll < 40 ? Vip::First : roll < 80 ? Vip::Second : Vip::Ordinary;
    } else {
        org.name = drawName(plan, &org.hasQuot, &org.stem);
        const int roll = m_rnd.below(100);
        org.vip = roll < 84   ? Vip::Ordinary
                  : roll < 90 ? Vip::First
                  : roll < 98 ? Vip::Second
                              : Vip::OtherOdd;
    }
}

void CCityBuilder::drawMemberships(const RubricPlan& plan, OrgPlan* out) {
    OrgPlan& org = *out;
    // Rubrics: the main one, often a related one beside it.
    org.rubrics.push_back(plan.id);
    // Group 0 means that the rubric has no relatives. When this draw fails, the rubric still has
    // the 4% chance below of an unrelated second one.
    if (plan.spec->group != 0 && m_rnd.percent(22)) {
        std::vector<int> related;
        for (const RubricPlan& p : m_rubricPlans)
            if (p.spec->group == plan.spec->group && p.id != plan.id)
                related.push_back(p.id);
        if (!related.empty())
            org.rubrics.push_back(m_rnd.pick(related));
    } else if (m_rnd.percent(4)) {
        // The + 1 turns a plan index into an id. Drawing the organisation's own rubric adds
        // nothing.
        const int other = m_rnd.below(static_cast<int>(m_rubricPlans.size())) + 1;
        if (other != plan.id)
            org.rubrics.push_back(other);
    }
    // Until here org.rubrics holds only candidates; this call replaces them with the rubrics that
    // the chosen sub-rubrics belong to.
    drawSubrubrics(plan, &org);
}

// One to three sub-rubrics and brands in all, the first in the main rubric;
// the organisation is in the rubrics that they belong to.
void CCityBuilder::drawSubrubrics(const RubricPlan& plan, OrgPlan* out) {
    OrgPlan& org = *out;
    const int subRoll = m_rnd.below(100);
    // One in 55% of cases, two in 33%, three in 12%.
    const size_t nSubs = subRoll < 55 ? 1 : subRoll < 88 ? 2 : 3;
    // A repeated pick or an empty pool uses up an attempt, so a rubric with too few entries ends
    // the loop after twelve tries with fewer than nSubs.
    for (int attempt = 0; org.subs.size() < nSubs && attempt < 12; ++attempt) {
        const int rid = org.subs.empty()
                            ? plan.id
                            : org.rubrics[m_rnd.below(static_cast<int>(org.rubrics.size()))];
        const RubricPlan& rp = m_rubricPlans[rid - 1];
        // Brands are drawn a quarter of the time, or whenever the rubric has no plain sub-rubrics.
        // In that case the pool is empty if all its brands belong to chains.
        const bool brand = rp.subs.empty() || (!rp.openBrands.empty() && m_rnd.percent(25));
        const std::vector<int>& pool = brand ? rp.openBrands : rp.subs;
        if (pool.empty())
            continue;
        const int id = pool[m_rnd.below(static_cast<int>(pool.size()))];
        if (std::find(org.subs.begin(), org.subs.end(), id) == org.subs.end())
            org.subs.push_back(id);
    }
    // Reached, for example, when the main rubric has nothing but chain brands. addCatalog leaves
    // no rubric without a row, so one of the two lists has a front.
    if (org.subs.empty())
        org.subs.push_back(plan.subs.empty() ? plan.brands.front() : plan.subs.front());
    // Collected before the sort below, so the main rubric stays first. With sub-rubrics 40 of
    // rubric 7 and 12 of rubric 2, in that order, the result is 7, 2; after sorting it would be 2,
    // 7.
    std::vector<int> held;
    for (int id : org.subs) {
        const int rid = m_city.subrubrics[id - 1].rubricId;
        if (std::find(held.begin(), held.end(), rid) == held.end())
            held.push_back(rid);
    }
    org.rubrics = held;
    std::sort(org.subs.begin(), org.subs.end());
}

void CCityBuilder::drawKeywords(const RubricPlan& plan, OrgPlan* out) {
    OrgPlan& org = *out;
    const int roll = m_rnd.below(100);
    // None in 20%, one in 30%, two in 30%, three in 20%, besides the general word that may follow.
    const int nKeywords = roll < 20 ? 0 : roll < 50 ? 1 : roll < 80 ? 2 : 3;
    for (int i : m_rnd.distinct(static_cast<int>(plan.keywords.size()), nKeywords))
        org.keywords.push_back(plan.keywords[i]);
    if (m_rnd.percent(30)) {
        const QStringList general = u8list(RubricCatalog::generalKeywords());
        const QString& word = general[m_rnd.below(static_cast<int>(general.size()))];
        // The search always succeeds, since addCatalog put the general words among the keywords;
        // that is why the result is used without a check for end().
        const auto it = std::find_if(m_city.keywords.begin(), m_city.keywords.end(),
                                     [&](const DirKeyword& k) { return k.name == word; });
        // A general word can also be one of the rubric's own and already be drawn.
        if (std::find(org.keywords.begin(), org.keywords.end(), it->id) == org.keywords.end())
            org.keywords.push_back(it->id);
    }
    std::sort(org.keywords.begin(), org.keywords.end());
}

void CCityBuilder::drawContacts(OrgPlan* out) {
    OrgPlan& org = *out;
    // Web site and e-mail from the name.
    const QString base = NameParts::transliterate(org.stem.isEmpty() ? org.name : org.stem);
    static const QStringList zones = {QStringLiteral(".ru"), QStringLiteral("-spb.ru"),
                                      QStringLiteral(".spb.ru"), QStringLiteral(".com")};
    // Drawn even if neither site nor mail follows, because the mail below shares the domain with
    // the site.
    const QString domain = base + zones[m_rnd.below(4)];
    if (org.chain || m_rnd.percent(40)) {
        // Written with and without the scheme, as directories have them.
        org.site = m_rnd.percent(30) ? QStringLiteral("http://") : QString();
        org.site += (m_rnd.percent(70) ? QStringLiteral("www.") : QString()) + domain;
    }
    if (org.chain || m_rnd.percent(35)) {
        static const QStringList boxes = {QStringLiteral("info"), QStringLiteral("mail"),
                                          QStringLiteral("zakaz"), QStringLiteral("office")};
        static const QStringList hosts = {QStringLiteral("mail.ru"), QStringLiteral("yandex.ru"),
                                          QStringLiteral("gmail.com")};
        // With a site, the mailbox is at the organisation's own domain; without one, the name
        // itself is the mailbox at a public mail host.
        org.mail = org.site.isEmpty() ? base + QLatin1Char('@') + hosts[m_rnd.below(3)]
                                      : boxes[m_rnd.below(4)] + QLatin1Char('@') + domain;
    }
    org.workTime = drawWorkTime(org.hours);
    // In the 40% case only the digits of the drawn phone are used, under code 800; otherwise the
    // phone is taken as drawn, with its own code.
    if (org.chain)
        org.central =
            m_rnd.percent(40) ? DirPhone{800, {}, drawPhone(true).digits} : drawPhone(true);
}

// Only a single organisation's legal name takes draws. A chain's follows from its stem: one that
// brings its own quotes gets no second pair, numbered offices belong to a ПАО, other chains to an
// ООО.
QString CCityBuilder::legalName(const OrgPlan& org) {
    QString legal;
    if (!org.chain)
        legal = drawLegalName(CRowTexts::displayName(org.name, HasQuotRules::number(org.hasQuot)),
                              org.stem);
    else if (org.stem.contains(QLatin1Char('"'))) // Банк "Санкт-Петербург"
        legal = QStringLiteral("ПАО ") + org.stem;
    else if (org.branches)
        legal = QStringLiteral("ПАО \"") + org.stem + QLatin1Char('"');
    else
        legal = QStringLiteral("ООО \"") + org.stem + QLatin1Char('"');
    return legal;
}

// Copies what the organisation shares and draws what is the filial's own: place, phones, rates,
// and sometimes its hours and a note.
void CCityBuilder::addFilial(const OrgPlan& org, int branch) {
    DirFilial f;
    f.id = m_nextFilialId++;
    f.orgId = org.id;
    f.vip = org.vip;
    f.name = org.name;
    f.hasQuot = org.hasQuot;
    if (org.branches)
        f.name +=
            QStringLiteral(", дополнительный офис № ") + QString::number(org.branchBase + branch);
    f.site = org.site;
    f.mail = org.mail;
    // The others draw their own hours, still in the organisation's style, so an office does not
    // turn into a night shop.
    f.workTime = m_rnd.percent(85) ? org.workTime : drawWorkTime(org.hours);
    // Derived from the text just chosen, so that the rows and the text cannot disagree.
    f.hours = COpenStatus::rowsFromWorkTime(f.workTime);

    // Shops and round-the-clock services sometimes sit in a metro station.
    const bool kiosk =
        org.hours == RubricCatalog::Hours::Retail || org.hours == RubricCatalog::Hours::Round;
    // The percent draw is made only for kiosks, as && stops at a false left side.
    const bool noStreet = kiosk && m_rnd.percent(5);
    if (noStreet)
        placeInStation(&f);
    else
        placeOnStreet(&f);

    // Inside the city's box, whatever the jitter around a station at its edge.
    f.lat = round6(std::clamp(f.lat, 59.80, 60.05));
    f.lon = round6(std::clamp(f.lon, 30.15, 30.55));
    // One coordinate per filial, so the two ids can be the same number.
    f.coordId = f.id;

    const int roll = m_rnd.below(100);
    // One phone in 50% of cases, two in 32%, three in 18%. A chain's central phone counts as one
    // of them.
    const int nPhones = roll < 50 ? 1 : roll < 82 ? 2 : 3;
    if (org.chain)
        f.phones.push_back(org.central);
    while (static_cast<int>(f.phones.size()) < nPhones)
        f.phones.push_back(drawPhone(f.phones.empty()));

    if (m_rnd.percent(1)) {
        static const QStringList notes = {QStringLiteral("Вход со двора."),
                                          QStringLiteral("Второй этаж, налево от лестницы."),
                                          QStringLiteral("Парковка во дворе.")};
        f.notes = notes[m_rnd.below(3)];
    }
    // Rates are drawn per rubric, so a filial in two rubrics can stand high in one and low in the
    // other.
    for (int rid : org.rubrics)
        f.rates.emplace_back(rid, drawRate());
    f.subrubrics = org.subs;
    f.keywords = org.keywords;
    m_city.filials.push_back(std::move(f));
}

// A kiosk or counter in a metro station: no street, only the station.
void CCityBuilder::placeInStation(DirFilial* out) {
    DirFilial& f = *out;
    f.streetId = DirectoryIds::kBlankStreet;
    // Station ids run from 1 to the number of stations, and the row is one place before the id.
    f.metroId = m_rnd.range(1, static_cast<int>(m_city.stations.size()));
    const DirStation& s = m_city.stations[f.metroId - 1];
    // Less than 100 m in either direction, so the filial stays at its station.
    f.lat = s.lat + m_rnd.between(-0.0008, 0.0008);
    f.lon = s.lon + m_rnd.between(-0.0015, 0.0015);
}

// A street address: the street, its station, house, office and post index.
void CCityBuilder::placeOnStreet(DirFilial* out) {
    DirFilial& f = *out;
    // The drawn index is the street id, because the weights were pushed in step with the street
    // rows.
    f.streetId = m_rnd.weighted(m_streetWeights);
    const StreetPlan* street = &m_streetPlans[f.streetId];
    // 88% get one of the street's own stations and 4% any station in the city; for the remaining
    // 8% metroId is left untouched.
    const int roll = m_rnd.below(100);
    if (roll < 88)
        f.metroId = street->stations[m_rnd.below(static_cast<int>(street->stations.size()))];
    else if (roll < 92)
        f.metroId = m_rnd.range(1, static_cast<int>(m_city.stations.size()));
    f.lat = street->lat + m_rnd.between(-0.003, 0.003);
    f.lon = street->lon + m_rnd.between(-0.006, 0.006);
    f.house = drawHouse(street->maxHouse);
    // A korpus without a house would make no address, so it is drawn only when there is one.
    if (!f.house.isEmpty() && m_rnd.percent(15))
        f.korpus = m_rnd.percent(70) ? QString::number(m_rnd.range(1, 5))
                                     : QStringList{QStringLiteral("А"), QStringLiteral("Б"),
                                                   QStringLiteral("В")}[m_rnd.below(3)];
    if (m_rnd.percent(20)) {
        const int r = m_rnd.below(100);
        if (r < 60) {
            f.office = QString::number(m_rnd.range(1, 450));
        } else if (r < 85) {
            f.office = QString::number(m_rnd.range(1, 40)) + QStringLiteral("Н");
        } else {
            // Floor and room make one number: floor 3 and room 7 give 307.
            const int floor = m_rnd.range(1, 9);
            f.office = QString::number(floor * 100 + m_rnd.range(1, 9));
        }
    }
    // 8% have no post index. Of the rest, 80% have the street's own and the others differ from it
    // in the last digit, as 190120 and 190124.
    if (m_rnd.percent(92))
        f.postIndex =
            QString::number(street->postIndex + (m_rnd.percent(80) ? 0 : m_rnd.range(1, 9)));
}

// Returns the name as it is stored and hands back the quote mark and the stem. A stem is drawn up
// front in any case; the forms that do not use it replace or clear it.
QString CCityBuilder::drawName(const RubricPlan& rubric, HasQuot* hasQuot, QString* stem) {
    const QStringList& stems = NameParts::stems();
    const QStringList& latin = NameParts::latinStems();
    const QString kind = rubric.kinds[m_rnd.below(static_cast<int>(rubric.kinds.size()))];
    const QString q = QStringLiteral("\"");
    *hasQuot = HasQuot::None;
    *stem = stems[m_rnd.below(static_cast<int>(stems.size()))];

    if (rubric.spec->numbered && m_rnd.percent(85)) {
        // The same plan as rubric, reached through the member because the parameter is const and
        // the counter has to move.
        RubricPlan& p = m_rubricPlans[rubric.id - 1];
        // Steps of one to three leave gaps in the numbers, while none is used twice.
        p.numberSeq += m_rnd.range(1, 3);
        // An empty stem makes drawContacts fall back to the whole name and drawLegalName draw a
        // stem of its own.
        stem->clear();
        return u8(rubric.spec->numbered).arg(p.numberSeq);
    }
    // The weights add up to 100, so each is the percentage of its form; the ninth falls to the
    // default branch.
    switch (m_rnd.weighted({34, 16, 10, 8, 7, 6, 5, 8, 6})) {
    case 0:
        return kind + QLatin1Char(' ') + q + *stem + q;
    case 1: // stored Stem", shown "Stem": the stored name ends with its closing quote
        *hasQuot = HasQuot::Quote;
        return *stem + q;
    case 2:
        if (m_rnd.percent(50))
            *stem = latin[m_rnd.below(static_cast<int>(latin.size()))];
        return *stem;
    case 3:
        stem->clear();
        return kind + QStringLiteral(" № ") + QString::number(m_rnd.range(1, 99));
    case 4: {
        const int r = m_rnd.below(3);
        if (r == 0) {
            *stem = NameParts::surnames()[m_rnd.below(NameParts::surnames().size())];
            return *stem + QStringLiteral(" & партнёры");
        }
        if (r == 1) {
            *stem = latin[m_rnd.below(static_cast<int>(latin.size()))];
            return *stem + QStringLiteral(" & Co");
        }
        *stem = NameParts::surnames()[m_rnd.below(NameParts::surnames().size())];
        // A statement of its own, so that it is always drawn after the first surname. The two can
        // be the same.
        const QString second = NameParts::surnames()[m_rnd.below(NameParts::surnames().size())];
        return kind + QLatin1Char(' ') + q + *stem + QStringLiteral(" & ") + second + q;
    }
    case 5:
        *stem = NameParts::apostropheStems()[m_rnd.below(NameParts::apostropheStems().size())];
        return kind + QLatin1Char(' ') + q + *stem + q;
    case 6: // stored Stem^, shown 'Stem'
        *hasQuot = HasQuot::Apostrophe;
        return *stem + QLatin1Char('^');
    case 7: {
        const QString person = drawPerson();
        *stem = person.section(QLatin1Char(' '), 0, 0);
        return QStringLiteral("ИП ") + person;
    }
    default:
        *stem = latin[m_rnd.below(static_cast<int>(latin.size()))];
        return kind + QLatin1Char(' ') + q + *stem + q;
    }
}

// The organisation's name is stored as it is shown: has_quot stands in for a
// leading quote of filial names only, so the shown name comes in here.
QString CCityBuilder::drawLegalName(const QString& plain, const QString& stem) {
    // A sole trader is registered under the same name, so no draw is made.
    if (plain.startsWith(QStringLiteral("ИП ")))
        return plain;
    // Works on a copy, since replace() changes the string in place. The ^ becomes an apostrophe
    // because this name is not decoded again for display.
    const QString s = stem.isEmpty() ? NameParts::stems()[m_rnd.below(NameParts::stems().size())]
                                     : QString(stem).replace(QLatin1Char('^'), QLatin1Char('\''));
    const QString q = QStringLiteral("\"");
    // The weights add up to 100: 55% ООО, 8% ЗАО, 4% ОАО, 15% a sole trader with a newly drawn
    // person, 18% the shown name as it is.
    switch (m_rnd.weighted({55, 8, 4, 15, 18})) {
    case 0:
        return QStringLiteral("ООО ") + q + s + q;
    case 1:
        return QStringLiteral("ЗАО ") + q + s + q;
    case 2:
        return QStringLiteral("ОАО ") + q + s + q;
    case 3:
        return QStringLiteral("ИП ") + drawPerson();
    default:
        return plain;
    }
}

// "Смирнов А. В.": each part drawn in its own statement, so the order of the
// draws does not depend on how a compiler evaluates one expression.
QString CCityBuilder::drawPerson() {
    const QString surname = NameParts::surnames()[m_rnd.below(NameParts::surnames().size())];
    const QString first = NameParts::initials()[m_rnd.below(NameParts::initials().size())];
    const QString second = NameParts::initials()[m_rnd.below(NameParts::initials().size())];
    return surname + QLatin1Char(' ') + first + QStringLiteral(". ") + second + QLatin1Char('.');
}

// Chains always get notes, single organisations in 45% of cases. It reads org.subs, so the
// memberships must have been drawn before.
QString CCityBuilder::drawNotes(const OrgPlan& org) {
    if (!org.chain && !m_rnd.percent(45))
        return {};
    QStringList parts;
    QStringList subs;
    // Brands are left out: they are proper names, which lower case would spoil.
    for (int id : org.subs)
        if (!m_city.subrubrics[id - 1].brand)
            subs << m_city.subrubrics[id - 1].name.toLower();
    if (!subs.isEmpty())
        parts << QStringLiteral("Основные направления: ") + subs.join(QStringLiteral(", ")) +
                     QLatin1Char('.');
    const QStringList& pool = NameParts::noteSentences();
    // 15% get a long text of five to seven sentences, the others one to three. The indexes are
    // distinct, so no sentence comes twice.
    const int n = m_rnd.percent(15) ? m_rnd.range(5, 7) : m_rnd.range(1, 3);
    for (int i : m_rnd.distinct(static_cast<int>(pool.size()), n))
        parts << pool[i];
    return parts.join(QLatin1Char(' '));
}

// Builds three fields: the text for people, the main hours in short form, and a mask of working
// days, as in "пн-пт 9:00-18:00|9-18|31".
QString CCityBuilder::drawWorkTime(RubricCatalog::Hours style) {
    using H = RubricCatalog::Hours;
    // Drawn for all styles, also those that do not use them. The ranges cannot cross: the latest
    // opening is 11, the earliest closing 18.
    const int open = m_rnd.range(8, 11);
    const int close = m_rnd.range(18, 22);
    // Midnight is passed as 24 and written as 00, so span(12, 24) gives "12:00-00:00".
    const auto span = [](int a, int b) {
        return QStringLiteral("%1:00-%2:00")
            .arg(a)
            .arg(b == 24 ? QStringLiteral("00") : QString::number(b));
    };
    QString text;
    // The default short form; styles whose text does not use open and close replace it, so that
    // both fields tell the same hours.
    QString hours = QStringLiteral("%1-%2").arg(open).arg(close);
    // Monday is bit 0 and Sunday bit 6. Monday to Friday is 1+2+4+8+16 = 31, with Saturday 63, and
    // all seven days 127.
    int mask = 127;
    const int r = m_rnd.below(100);
    switch (style) {
    case H::Office:
        if (r < 70) {
            text = QStringLiteral("пн-пт ") + span(open, close);
            mask = 31;
        } else if (r < 85) {
            text = QStringLiteral("пн-пт ") + span(open, close) + QStringLiteral(", сб ") +
                   span(11, 16);
            mask = 63;
        } else {
            // The short form has room for one pair of hours, so it keeps those of Monday to
            // Thursday.
            text = QStringLiteral("пн-чт ") + span(open, close) + QStringLiteral(", пт ") +
                   span(open, close - 1);
            mask = 31;
        }
        break;
    case H::Food:
        if (r < 60) {
            text = QStringLiteral("ежедневно ") + span(open + 1, 23);
            hours = QStringLiteral("%1-23").arg(open + 1);
        } else {
            // Friday and Saturday run past midnight; the short form gives the hours of the other
            // days.
            text = QStringLiteral("вс-чт ") + span(12, 24) + QStringLiteral(", пт-сб 12:00-02:00");
            hours = QStringLiteral("12-24");
        }
        break;
    case H::Medical:
        if (r < 50) {
            text = QStringLiteral("пн-пт ") + span(8, 21) + QStringLiteral(", сб ") + span(9, 18);
            hours = QStringLiteral("8-21");
            mask = 63;
        } else {
            text = QStringLiteral("ежедневно ") + span(open, close);
        }
        break;
    case H::Culture:
        if (r < 40) {
            text = QStringLiteral("ср-пн 10:30-18:00, вт выходной");
            hours = QStringLiteral("10-18");
            // 127 - 2: all days but Tuesday. The 126 below leaves out Monday, and 96 is 32 + 64,
            // Saturday and Sunday.
            mask = 125;
        } else if (r < 75) {
            text = QStringLiteral("вт-вс ") + span(11, 19) + QStringLiteral(", пн выходной");
            hours = QStringLiteral("11-19");
            mask = 126;
        } else {
            text = QStringLiteral("сб-вс ") + span(10, 18);
            hours = QStringLiteral("10-18");
            mask = 96;
        }
        break;
    case H::Round:
        if (r < 70) {
            text = QStringLiteral("круглосуточно");
            hours = QStringLiteral("0-24");
        } else {
            text = QStringLiteral("ежедневно ") + span(9, 23);
            hours = QStringLiteral("9-23");
        }
        break;
    case H::Service:
        if (r < 45) {
            text = QStringLiteral("пн-сб ") + span(open, close);
            mask = 63;
        } else {
            // The weekend has shorter hours but is not closed, so the mask stays at 127.
            text = QStringLiteral("пн-пт ") + span(open, close) + QStringLiteral(", сб-вс ") +
                   span(10, 18);
        }
        break;
    case H::Retail:
        if (r < 60) {
            text = QStringLiteral("ежедневно ") + span(open, close);
        } else if (r < 85) {
            text = QStringLiteral("пн-сб ") + span(open, close) + QStringLiteral(", вс ") +
                   span(11, 19);
        } else {
            text = QStringLiteral("пн-пт ") + span(open, close) + QStringLiteral(", сб ") +
                   span(open, 18);
            mask = 63;
        }
        break;
    }
    // Some directory rows pad the fields with blanks, which the reader ignores.
    const QString sep = m_rnd.percent(15) ? QStringLiteral(" | ") : QStringLiteral("|");
    return text + sep + hours + sep + QString::number(mask);
}

// first is true for a filial's first phone and a chain's central one, and shifts the odds towards
// codes -1 and 812.
DirPhone CCityBuilder::drawPhone(bool first) {
    static const int mobile[] = {921, 911, 981, 931, 952, 905, 962, 999};
    DirPhone p;
    const int r = m_rnd.below(100);
    // For a first phone the shares are 63% code -1, 25% 812, 3% 800 and 4% mobile; for others 45%,
    // 30%, 5% and 15%. In both, 3% have 813 and 2% have 495.
    if (r < (first ? 63 : 45))
        p.code = -1;
    else if (r < (first ? 88 : 75))
        p.code = 812;
    else if (r < (first ? 91 : 80))
        p.code = 800;
    else if (r < 95)
        p.code = mobile[m_rnd.below(8)];
    else if (r < 98)
        p.code = 813; // the towns of the region around the city
    else
        p.code = 495;
    // The first of seven digits is never 0, 1 or 8.
    static const char lead[] = "2345679";
    QString digits{QLatin1Char(lead[m_rnd.below(7)])};
    while (digits.size() < 7)
        digits += QChar('0' + m_rnd.below(10));
    // Numbers that end in zeros: the stored fraction loses them, the length keeps them.
    const int z = m_rnd.below(100);
    // Two zeros in 12% of cases, three in 5%, one in 6%. With two, 4825137 becomes 4825100: the
    // last digits are replaced, so the length stays seven.
    const int zeros = z < 12 ? 2 : z < 17 ? 3 : z < 23 ? 1 : 0;
    if (zeros)
        digits = digits.left(7 - zeros) + QString(zeros, QLatin1Char('0'));
    p.digits = digits;
    return p;
}

// 2% have no house number, and placeOnStreet then gives them no korpus either.
QString CCityBuilder::drawHouse(int maxHouse) {
    if (m_rnd.percent(2))
        return {};
    // Low numbers are more common: the smaller of two draws.
    const int a = m_rnd.range(1, maxHouse);
    // With maxHouse 40 the smaller of the two averages about 14, where a single draw would average
    // 20.5.
    const int b = m_rnd.range(1, maxHouse);
    // The house is a number; a letter or building goes into korpus.
    return QString::number(std::min(a, b));
}

// A quarter have rate 0. Otherwise the index 0 to 9 is shifted to a rate of 1 to 10; the largest
// weight is at index 6, so 7 is the most common of these, about 14% of all.
int CCityBuilder::drawRate() {
    if (m_rnd.percent(25))
        return 0;
    return m_rnd.weighted({2, 2, 4, 6, 9, 12, 14, 12, 8, 5}) + 1;
}
