#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The emergency and service numbers a user of a country dials, in the
// country's own short form: they head the city information page of an
// imported city. Keyed by the ISO code of the country, else by its calling
// code (the first country of the table with that code).
namespace CCountryServices {
struct Line {
    QString name;
    QStringList phones;
};

struct Found {
    // Whose numbers these are: the ISO code, or "+" and the calling code of a
    // country known only by it.
    QString country;
    std::vector<Line> lines;
};

// Nothing for a country the table does not hold but 112 where that is the
// emergency number (COsmCountry::has112): a wrong number is worse than none.
Found forCountry(const QString& iso, const QString& callingCode);
} // namespace CCountryServices
