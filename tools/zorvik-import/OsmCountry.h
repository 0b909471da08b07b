#pragma once

#include <QString>

// What the import must know of the country a city is in.
namespace COsmCountry {
// The calling code of an ISO 3166 country ("RU" -> "7", "US" -> "1");
// empty for a country the table does not hold.
QString callingCode(const QString& iso);
// Whether 112 is an emergency number there: the country when it is known,
// otherwise its calling code (Russia and the European codes).
bool has112(const QString& iso, const QString& callingCode);
} // namespace COsmCountry
