#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What becomes what: the OpenStreetMap tags that make an object an
// organisation of the directory, with the rubric and sub-rubric each gives,
// and the tags whose values become keywords. One table each, every line in
// Russian and English; a line added to a table is all an extension needs.
namespace COsmTagTable {
// The language a directory is written in: its rubrics, keywords and street
// kinds.
enum class Language { Russian, English };

struct Rubric {
    const char* key;         // "amenity", "shop", "office", "craft", "healthcare", ...
    const char* value;       // "pharmacy"
    const char* rubric;      // "Аптеки"
    const char* subrubric;   // "Аптеки"
    const char* rubricEn;    // "Pharmacies"
    const char* subrubricEn; // "Pharmacies"
};

// A line's names in a directory's language.
QString rubricName(const Rubric& r, Language language);
QString subrubricName(const Rubric& r, Language language);
// "ru", "en": what the directory records of its language.
QString languageCode(Language language);
// "ru" or "en" (any case); nullopt for any other text.
std::optional<Language> parseLanguage(const QString& code);
// The language of a city's directory when none is asked for: Russian where
// Russian is what the signs are written in (an ISO country code), and for a
// city whose country is not known but dials Russia's code or none at all;
// English everywhere else.
Language languageFor(const QString& iso, const QString& callingCode);

// The keys an organisation is recognised by, in the order they are looked at.
const QStringList& keys();
const std::vector<Rubric>& rubrics();
// The mapping for one tag, or nullptr when the table has none.
const Rubric* find(const QString& key, const QString& value);

// The rubric of an object whose tags lookup gives: the first key with a
// line of the table, else any shop, office, craft or health service under
// its kind's general sub-rubric; nullptr when none fits.
const Rubric* rubricOf(const std::function<QString(const char*)>& lookup);
// "amenity=bench": the first organisation key the object has, with its
// value, to say why it was left out; empty when it has none.
QString firstTag(const std::function<QString(const char*)>& lookup);

// Keywords of an object: the values of cuisine, sport, vending and the like
// religion and denomination (several separated by ";"), translated where
// the table knows the value, a few yes/no tags (delivery, takeaway,
// wheelchair, ...), and the brand and operator as written. lookup gives
// a tag's value or an empty text. In English a value is written as it
// is tagged, "_" as a blank.
QStringList keywords(const std::function<QString(const char*)>& lookup,
                     Language language = Language::Russian);
} // namespace COsmTagTable
