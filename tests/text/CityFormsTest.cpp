/*
 * Checks address and telephone formatting with tables of cases, streaming a label so that a
 * failure names its row. The address tests build a CCityLocale and compare the results for the
 * card and the list row. The telephone test asks for the grouped form, falls back to the
 * directory's form when that is empty, and passes the text on to CCardUrls.
 */
#include "text/CityForms.h"
#include "data/CityDialling.h"
#include "text/CardUrls.h"

#include <gtest/gtest.h>

// Addresses and telephones as each country writes them: the card's line and
// the list row's street outside the Russian form, the grouped telephones
// and the tel: link they still make.

namespace {

// The order is language, country, city, region. All four are plain strings, so a swapped pair
// would still compile. They are read as UTF-8, which names such as Tübingen need.
CCityLocale localeOf(const char* language, const char* country, const char* city,
                     const char* region) {
    CCityLocale l;
    l.language = QString::fromUtf8(language);
    l.country = QString::fromUtf8(country);
    l.city = QString::fromUtf8(city);
    l.region = QString::fromUtf8(region);
    return l;
}

} // namespace

TEST(CityForms, TheCountryDecidesTheAddressForm) {
    struct Case {
        const char* country;
        bool russian;
        bool houseFirst;
    };
    // An empty country counts as Russian. DE and JP set neither flag: they leave the Russian form
    // yet do not put the house first, so one flag cannot be derived from the other.
    for (const Case& c : {Case{"", true, false}, Case{"RU", true, false}, Case{"KZ", true, false},
                          Case{"US", false, true}, Case{"GB", false, true},
                          Case{"DE", false, false}, Case{"JP", false, false}}) {
        const CCityLocale l = localeOf("en", c.country, "", "");
        EXPECT_EQ(l.russianAddresses(), c.russian) << c.country;
        EXPECT_EQ(l.houseFirst(), c.houseFirst) << c.country;
    }
}

TEST(CityForms, CardAddressesInTheCountrysOrder) {
    struct Case {
        const char* what;
        CCityLocale locale;
        CCityForms::Address address;
        const char* card;
        const char* row;
    };
    const CCityLocale oakland = localeOf("en", "US", "Oakland", "CA");
    const CCityLocale tuebingen = localeOf("de", "DE", "Tübingen", "BW");
    const CCityLocale london = localeOf("en", "GB", "London", "");
    // Address values are, in order, postcode, street, house, korpus and office. In "US suite" the
    // office 200 becomes #200 on the card, while the row leaves it out. Missing parts take their
    // separators along: without town and region the card reads "1612 7th Street, 94607". Without a
    // street the card is empty, though the row still gives the house.
    const Case cases[] = {
        {"US whole",
         oakland,
         {"94607", "7th Street", "1612", "", ""},
         "1612 7th Street, Oakland, CA 94607",
         "1612 7th Street"},
        {"US suite",
         oakland,
         {"94607", "7th Street", "1612", "", "200"},
         "1612 7th Street #200, Oakland, CA 94607",
         "1612 7th Street"},
        {"US no postcode",
         oakland,
         {"", "Mandela Parkway", "1900", "", ""},
         "1900 Mandela Parkway, Oakland, CA",
         "1900 Mandela Parkway"},
        {"US no house",
         oakland,
         {"", "Raimondi Park Path", "", "", ""},
         "Raimondi Park Path, Oakland, CA",
         "Raimondi Park Path"},
        {"US no region, no town",
         localeOf("en", "US", "", ""),
         {"94607", "7th Street", "1612", "", ""},
         "1612 7th Street, 94607",
         "1612 7th Street"},
        {"no street: no address", oakland, {"94607", "", "1612", "", ""}, "", "1612"},
        {"DE",
         tuebingen,
         {"72074", "Wilhelmstraße", "5", "", ""},
         "Wilhelmstraße 5, 72074 Tübingen",
         "Wilhelmstraße 5"},
        {"DE building",
         tuebingen,
         {"72074", "Wilhelmstraße", "5", "2", ""},
         "Wilhelmstraße 5-2, 72074 Tübingen",
         "Wilhelmstraße 5-2"},
        {"GB",
         london,
         {"SW1A 2AA", "Downing Street", "10", "", ""},
         "10 Downing Street, London SW1A 2AA",
         "10 Downing Street"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCityForms::cardAddress(c.locale, c.address), QString::fromUtf8(c.card))
            << c.what;
        EXPECT_EQ(
            CCityForms::rowStreet(c.locale, c.address.street, c.address.house, c.address.korpus),
            QString::fromUtf8(c.row))
            << c.what;
    }
}

// Numbers of the country in its grouping; numbers of other countries,
// service numbers and numbers that do not fit keep the directory's form
// (an empty text here).
TEST(CityForms, TelephonesInTheCountrysGrouping) {
    // The arguments are the city's own code, then the country's. Case keeps references to these
    // objects, so they must outlive the table below.
    const CCityDialling oakland(QStringLiteral("510"), QStringLiteral("1"));
    const CCityDialling tuebingen(QStringLiteral("7071"), QStringLiteral("49"));
    const CCityDialling petersburg(QStringLiteral("812"), QStringLiteral("7"));
    struct Case {
        const char* what;
        const CCityDialling& dialling;
        const char* code; // nullptr: stored without one, the city's own
        const char* digits;
        const char* grouped;
        const char* url; // of the text the card shows
    };
    // The length matters as well as the code: 6250149 fills the US form and gives (510) 625-0149,
    // while 62501 stays ungrouped and its link carries both codes, +1(510)62501. German codes gain
    // a leading 0, so 30 becomes 030. In the links spaces go, but brackets and hyphens stay.
    const Case cases[] = {
        {"US own", oakland, nullptr, "6250149", "(510) 625-0149", "tel:(510)625-0149"},
        {"US other code", oakland, "415", "4441234", "(415) 444-1234", "tel:(415)444-1234"},
        {"US abroad", oakland, "+44(207)", "9460000", "", "tel:+44(207)9460000"},
        {"US service", oakland, nullptr, "911", "", "tel:911"},
        {"US too short", oakland, "510", "62501", "", "tel:+1(510)62501"},
        {"DE own", tuebingen, nullptr, "9728660", "07071 9728660", "tel:070719728660"},
        {"DE Berlin", tuebingen, "30", "1234567", "030 1234567", "tel:0301234567"},
        {"RU own", petersburg, nullptr, "3094455", "", "tel:(8812)3094455"},
        {"RU other", petersburg, "343", "2100000", "", "tel:(343)2100000"},
    };
    for (const Case& c : cases) {
        const QString code = c.code ? QString::fromUtf8(c.code) : QString();
        const QString digits = QString::fromUtf8(c.digits);
        // A null pointer, not an empty string, stands for a number stored without a code. The
        // named local keeps the pointer valid for this call and for format() below.
        const QString grouped =
            CCityForms::groupedPhone(c.dialling, c.code ? &code : nullptr, digits);
        EXPECT_EQ(grouped, QString::fromUtf8(c.grouped)) << c.what;
        const QString shown =
            grouped.isEmpty() ? c.dialling.format(c.code ? &code : nullptr, digits) : grouped;
        EXPECT_EQ(CCardUrls::telephone(shown), QUrl(QString::fromUtf8(c.url))) << c.what;
    }
}
