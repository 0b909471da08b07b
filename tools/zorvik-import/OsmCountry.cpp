/*
 * Answers from one fixed table which calling code a country has and whether 112 works there,
 * falling back to the calling code when no country is given.
 */
#include "OsmCountry.h"

namespace {

struct Country {
    const char* iso;
    const char* calling;
    bool has112;
};

// Calling codes are not unique (RU and KZ share 7, US and CA share 1), so rows are found by
// country only. The comparison is exact: "ru" finds nothing.
const Country kCountries[] = {
    {"RU", "7", true},    {"KZ", "7", true},   {"BY", "375", true},  {"UA", "380", true},
    {"MD", "373", true},  {"AM", "374", true}, {"GE", "995", true},  {"AZ", "994", true},
    {"UZ", "998", true},  {"KG", "996", true}, {"TJ", "992", false}, {"TM", "993", false},
    {"MN", "976", false}, {"FI", "358", true}, {"EE", "372", true},  {"LV", "371", true},
    {"LT", "370", true},  {"PL", "48", true},  {"DE", "49", true},   {"FR", "33", true},
    {"IT", "39", true},   {"ES", "34", true},  {"PT", "351", true},  {"GB", "44", true},
    {"IE", "353", true},  {"NL", "31", true},  {"BE", "32", true},   {"LU", "352", true},
    {"AT", "43", true},   {"CH", "41", true},  {"CZ", "420", true},  {"SK", "421", true},
    {"HU", "36", true},   {"RO", "40", true},  {"BG", "359", true},  {"GR", "30", true},
    {"SE", "46", true},   {"NO", "47", true},  {"DK", "45", true},   {"IS", "354", true},
    {"SI", "386", true},  {"HR", "385", true}, {"RS", "381", true},  {"TR", "90", true},
    {"CY", "357", true},  {"MT", "356", true}, {"US", "1", false},   {"CA", "1", false},
    {"MX", "52", false},  {"BR", "55", false}, {"AR", "54", false},  {"CN", "86", false},
    {"JP", "81", false},  {"KR", "82", false}, {"IN", "91", true},   {"IL", "972", false},
    {"AU", "61", false},  {"NZ", "64", false},
};

} // namespace

namespace COsmCountry {

QString callingCode(const QString& iso) {
    for (const Country& c : kCountries)
        if (iso == QLatin1String(c.iso))
            return QLatin1String(c.calling);
    return {};
}

// A country that is given decides alone: one the table lacks gives false, whatever its calling
// code.
bool has112(const QString& iso, const QString& calling) {
    if (!iso.isEmpty()) {
        for (const Country& c : kCountries)
            if (iso == QLatin1String(c.iso))
                return c.has112;
        return false;
    }
    // "7" must match whole, 3 and 4 only as the first digit: "380" and "49" are yes, "1" and "998"
    // are no.
    return calling == QLatin1String("7") || calling.startsWith(QLatin1Char('3')) ||
           calling.startsWith(QLatin1Char('4'));
}

} // namespace COsmCountry
