#pragma once

#include "data/Database.h"

#include <QString>

class CCityDialling;

// What a directory says of itself to write its addresses and telephones as
// its country does: the language of its names, the country, the town and
// the region its addresses end in. A directory that says nothing is a
// Russian one, as every directory was before the tools imported others.
struct CCityLocale {
    QString language = QStringLiteral("ru"); // "ru", "en"
    QString country;                         // ISO 3166 ("US"); empty: not said
    QString city;                            // "Oakland"; empty: not said
    QString region;                          // "CA"; empty: none

    bool english() const { return language == QLatin1String("en"); }
    // Whether addresses take the directory's own Russian form ("Садовая ул.,
    // д.5"): a directory of no stated country or of one that writes them so.
    bool russianAddresses() const;
    // The house before the street ("1612 7th Street"), as in the United
    // States, Britain or France; else after it ("Wilhelmstraße 5").
    bool houseFirst() const;

    // directory_locale and directory_about as far as the directory has them;
    // a read that fails is the failure, never a Russian directory.
    [[nodiscard]] static CDbValue<CCityLocale> read(CDatabase& db);
};

// Addresses and telephones in a country's form.
namespace CCityForms {
struct Address {
    QString postcode;
    QString street; // with its kind, as the directory joins them
    QString house;
    QString korpus;
    QString office;
};
// The card's line outside the Russian form: "1612 7th Street #200, Oakland,
// CA 94607" in the United States, "Wilhelmstraße 5, 72074 Tübingen" in
// Germany. Empty without a street, as the Russian line is.
QString cardAddress(const CCityLocale& locale, const Address& a);
// A list row's street and house outside the Russian form: "1612 7th
// Street", "Wilhelmstraße 5"; a house alone without a street.
QString rowStreet(const CCityLocale& locale, const QString& street, const QString& house,
                  const QString& korpus);
// A telephone in the country's usual grouping, "(510) 625-0149" in the
// United States and Canada, "07071 9728660" in Germany, for a number of
// the country (stored with its area code, or without one as the city's
// own); empty where the country has no grouping here or the number does
// not fit it, and the directory's form stands.
QString groupedPhone(const CCityDialling& dialling, const QString* code, const QString& digits);
} // namespace CCityForms
