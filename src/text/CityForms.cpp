/*
 * Lays out addresses and telephone numbers in the order a directory's country uses. A locale is
 * read first, from up to two tables the directory may lack; its country code then decides, through
 * fixed lists, on which side of the street the house stands and where the postcode goes. The
 * address functions work only on the locale and the texts handed to them, and the telephone
 * function takes its country and home area code from the dialling object instead. An empty result
 * means that there is no line or grouping to offer.
 */
#include "text/CityForms.h"

#include "data/CityDialling.h"

#include <QStringList>

namespace {

bool oneOf(const QString& iso, std::initializer_list<const char*> list) {
    for (const char* c : list)
        if (iso == QLatin1String(c))
            return true;
    return false;
}

// Where the postcode goes: after the town and its region ("Oakland, CA
// 94607"), after the town alone ("London SW1A 2AA") or before it ("72074
// Tübingen").
enum class Postcode { AfterRegion, AfterTown, BeforeTown };

Postcode postcodeOf(const QString& iso) {
    if (oneOf(iso, {"US", "CA", "AU"}))
        return Postcode::AfterRegion;
    if (oneOf(iso, {"GB", "IE", "NZ"}))
        return Postcode::AfterTown;
    return Postcode::BeforeTown;
}

// Blank parts are dropped together with their glue, so a missing field leaves no stray comma or
// space: an empty region and "94607" give just "94607".
QString joined(const QStringList& parts, const QString& glue) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(glue);
}

} // namespace

// The codes are compared exactly, in capitals. read() stores the country that way; a locale filled
// by other means must do the same, or "us" would match no list.
bool CCityLocale::russianAddresses() const {
    return country.isEmpty() || oneOf(country, {"RU", "BY", "KZ", "KG", "UA", "UZ", "TJ", "TM",
                                                "AM", "AZ", "GE", "MD", "MN"});
}

bool CCityLocale::houseFirst() const {
    return oneOf(country, {"US", "CA", "GB", "IE", "AU", "NZ", "FR", "LU", "IL"});
}

CDbValue<CCityLocale> CCityLocale::read(CDatabase& db) {
    CCityLocale locale;
    bool hasLocale = false;
    bool hasAbout = false;
    // Either table may be absent, and selecting from an absent table is an error in SQLite, so the
    // schema is asked first and only the tables found are read.
    CDbStatus status = db.read("select name from sqlite_master where type = 'table' and name in "
                               "('directory_locale', 'directory_about');",
                               [&](const CDbRow& row) {
                                   hasLocale |= row.text(0) == QLatin1String("directory_locale");
                                   hasAbout |= row.text(0) == QLatin1String("directory_about");
                               });
    if (status.ok() && hasLocale)
        status = db.read("select language, country, region from directory_locale limit 1;",
                         [&](const CDbRow& row) {
                             // A null or blank language keeps the default "ru".
                             if (!row.isNull(0) && !row.text(0).trimmed().isEmpty())
                                 locale.language = row.text(0).trimmed().toLower();
                             locale.country = row.text(1).trimmed().toUpper();
                             locale.region = row.text(2).trimmed();
                         });
    if (status.ok() && hasAbout)
        status = db.read("select city from directory_about limit 1;",
                         [&](const CDbRow& row) { locale.city = row.text(0).trimmed(); });
    // The result is kept before the status is moved from. On failure a default locale goes back,
    // so no half-read one gets out.
    const bool ok = status.ok();
    return {std::move(status), ok ? locale : CCityLocale(), ok};
}

namespace CCityForms {

// House "5" and korpus "2" become "5-2" before the street is put on either side.
QString rowStreet(const CCityLocale& locale, const QString& street, const QString& house,
                  const QString& korpus) {
    // A building has no word of its own outside Russia: it joins the
    // house as its second number.
    const QString number =
        joined({house, korpus.trimmed().isEmpty() ? QString() : korpus}, QStringLiteral("-"));
    return locale.houseFirst() ? joined({number, street}, QStringLiteral(" "))
                               : joined({street, number}, QStringLiteral(" "));
}

QString cardAddress(const CCityLocale& locale, const Address& a) {
    if (a.street.trimmed().isEmpty())
        return {};
    QString line = rowStreet(locale, a.street, a.house, a.korpus);
    if (!a.office.trimmed().isEmpty())
        line += QStringLiteral(" #") + a.office.trimmed();
    QString town;
    switch (postcodeOf(locale.country)) {
    case Postcode::AfterRegion:
        // Region and postcode are joined first, so the comma falls only after the town: "Oakland,
        // CA 94607", or "Oakland, 94607" without a region.
        town = joined({locale.city, joined({locale.region, a.postcode}, QStringLiteral(" "))},
                      QStringLiteral(", "));
        break;
    case Postcode::AfterTown:
        town = joined({locale.city, a.postcode}, QStringLiteral(" "));
        break;
    case Postcode::BeforeTown:
        town = joined({a.postcode, locale.city}, QStringLiteral(" "));
        break;
    }
    return joined({line, town}, QStringLiteral(", "));
}

QString groupedPhone(const CCityDialling& dialling, const QString* code, const QString& digits) {
    if (code && code->startsWith(QLatin1Char('+')))
        return {};
    if (!code && dialling.isServiceNumber(digits))
        return {};
    // Only a null code stands for the city's own; an empty one is used as it is and gets no
    // grouping below.
    const QString area = code ? *code : dialling.cityCode();
    const QString& country = dialling.countryCode();
    if (country == QLatin1String("1")) {
        if (area.size() != 3 || digits.size() != 7)
            return {};
        // "510" and "6250149" give "(510) 625-0149".
        return QLatin1Char('(') + area + QStringLiteral(") ") + digits.left(3) + QLatin1Char('-') +
               digits.mid(3);
    }
    // The area code is expected without its leading zero, which is added here: "7071" becomes
    // "07071".
    if (country == QLatin1String("49") && !area.isEmpty())
        return QLatin1Char('0') + area + QLatin1Char(' ') + digits;
    return {};
}

} // namespace CCityForms
