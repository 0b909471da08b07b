#pragma once

#include <QString>
#include <QStringList>

// Words that organisation names, legal names and notes are made of, and the
// transliteration that turns a name into a web address.
namespace NameParts {

const QStringList& stems();           // proper names in Russian
const QStringList& latinStems();      // proper names in Latin letters
const QStringList& apostropheStems(); // names with "^" for an apostrophe
const QStringList& surnames();
const QStringList& initials();
const QStringList& noteSentences();

// Lower-case Latin letters, digits and "-" for a Russian or Latin text:
// "Северная звезда" gives "severnaya-zvezda".
QString transliterate(const QString& text);

} // namespace NameParts
