#pragma once

#include "cardmodel/CardEntry.h"
#include "cardmodel/OpenStatus.h"
#include "cardmodel/Rubrika.h"
#include "data/CityDialling.h"
#include "data/Database.h"
#include "data/DbStatus.h"
#include "data/Vip.h"
#include "text/CityForms.h"

#include <QList>
#include <QString>
#include <QStringList>

// Everything a card shows about one filial, read from the directory as
// ready-to-draw texts and lists. Reloading discards whatever the user changed
// on the previous card without saving.
class CCardData {
public:
    // Telephones a card shows: three for the special (vip) filials, one for
    // the ordinary ones.
    static int phoneLimit(Vip vip) { return VipRules::isSpecial(vip) ? 3 : 1; }
    // The subscriber number the directory keeps as the fraction 0.d1d2...dn,
    // as digits again with the trailing zeros the fraction lost, behind its
    // code in brackets ("(8812)" for the city's own), or in international
    // form for a city outside Russia (CCityDialling); in the grouping of the
    // countries that have one here (CCityForms::groupedPhone).
    static QString formatPhone(const QString* code, const QString* number, int length,
                               const CCityDialling& dialling = {});
    // The name as shown: the leading quote or apostrophe has_quot stands
    // for, and "^" shown as the apostrophe it stores.
    static QString displayName(const QString& storedName, int hasQuot);
    // The telephones a card of this filial shows, formatted, in their order.
    [[nodiscard]] static CDbValue<QStringList> phones(CDatabase& db, int filialId, Vip vip);

    void clear();
    void load(CDatabase& db, int filialId, Vip vip);
    // What the first failed read of the last load came to; ok when the card
    // read whole. A card that failed holds nothing else.
    const CDbStatus& readFailure() const { return m_readFailure; }

    int filialId() const { return m_filialId; }
    Vip vip() const { return m_vip; }
    bool inFavourites() const { return m_inFavourites != 0; }
    void setInFavourites(bool in) { m_inFavourites = in ? 1 : 0; }
    // The map button: with a street map in the directory, every filial whose
    // place lies on it has one; without a map, the vip 1 filials, whose
    // picture the web service draws.
    bool showsMapButton() const { return m_hasMap ? m_onMap : VipRules::isFirst(m_vip); }
    bool hasMap() const { return m_hasMap; }
    // "Открыто до 21:00" and the like at that local time; empty when the
    // hours are unknown or the directory has none as data.
    QString openStatus(const QDateTime& at) const {
        return m_week ? COpenStatus::statusText(*m_week, at) : QString();
    }

    QString m_displayName;
    QString m_address;
    QString m_metroLine;
    QString m_site;
    QString m_mail;
    QString m_hours;
    QString m_orgName;
    QString m_orgNote;
    QString m_note;
    QString m_summary;
    QStringList m_phones;
    QList<CRubrika> m_rubrics;
    QList<CCardEntry> m_brands;
    QList<CCardEntry> m_keywords;
    // The directory's language and country the address is written for.
    CCityLocale m_locale;

private:
    [[nodiscard]] CDbStatus loadLocale(CDatabase& db);
    [[nodiscard]] CDbStatus loadMainRow(CDatabase& db);
    [[nodiscard]] CDbStatus loadOrganisation(CDatabase& db);
    [[nodiscard]] CDbStatus loadMetro(CDatabase& db);
    [[nodiscard]] CDbStatus loadPhones(CDatabase& db);
    [[nodiscard]] CDbStatus loadBrands(CDatabase& db);
    [[nodiscard]] CDbStatus loadKeywords(CDatabase& db);
    [[nodiscard]] CDbStatus loadRubrics(CDatabase& db);
    [[nodiscard]] CDbStatus loadMapPlace(CDatabase& db);
    [[nodiscard]] CDbStatus loadWeek(CDatabase& db);

    CDbStatus m_readFailure;
    int m_filialId = -1;
    Vip m_vip = Vip::Ordinary;
    int m_inFavourites = 0;
    bool m_hasMap = false;
    bool m_onMap = false;
    std::optional<COpenStatus::Week> m_week;
};
