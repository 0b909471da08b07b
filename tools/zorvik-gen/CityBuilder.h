/*
 * Declares the builder that turns a seed and a filial count into a whole DirCity. The caller
 * constructs it and calls build() for the result; the private steps share one random generator,
 * the city being filled and the running ids, so they depend on the order in which they are run.
 */
#pragma once

#include "GenRandom.h"
#include "RubricCatalog.h"
#include "data/DirectoryModel.h"

#include <cstdint>

// Draws a sample city of the given number of filials from a seed: the same
// seed and count give the same city.
class CCityBuilder {
public:
    CCityBuilder(std::uint64_t seed, int filialCount);
    // The plan structs are only declared in this header, and a vector cannot destroy elements of
    // an incomplete type, so the destructor has to be defined where their full definitions are
    // visible.
    ~CCityBuilder();

    DirCity build();

private:
    struct StreetPlan;
    struct RubricPlan;
    struct OrgPlan;

    void addPlaces();
    void addCatalog();
    void addServices();
    void addOrganisations();
    void addOrganisation(int rubric, const QString& chain, int filials);
    void drawIdentity(const RubricPlan& plan, const QString& chain, OrgPlan* out);
    void drawMemberships(const RubricPlan& plan, OrgPlan* out);
    void drawSubrubrics(const RubricPlan& plan, OrgPlan* out);
    void drawKeywords(const RubricPlan& plan, OrgPlan* out);
    void drawContacts(OrgPlan* out);
    QString legalName(const OrgPlan& org);
    void addFilial(const OrgPlan& org, int branch);
    void placeInStation(DirFilial* out);
    void placeOnStreet(DirFilial* out);

    QString drawName(const RubricPlan& rubric, HasQuot* hasQuot, QString* stem);
    QString drawLegalName(const QString& plain, const QString& stem);
    QString drawPerson();
    QString drawNotes(const OrgPlan& org);
    QString drawWorkTime(RubricCatalog::Hours style);
    DirPhone drawPhone(bool first);
    QString drawHouse(int maxHouse);
    int drawRate();

    CGenRandom m_rnd;
    int m_target;
    DirCity m_city;
    std::vector<StreetPlan> m_streetPlans;
    std::vector<int> m_streetWeights;
    std::vector<RubricPlan> m_rubricPlans;
    std::vector<int> m_rubricWeights;
    int m_nextOrgId;
    int m_nextFilialId = 1;
};
