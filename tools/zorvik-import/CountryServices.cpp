/*
 * Looks up the emergency and service numbers to show for a country in a constant table built into
 * the program. Rows of the country table point at arrays of names and numbers, and several
 * countries may share one array. The lookup walks the rows in order, by ISO code or, without one,
 * by calling code, and the matching row is copied into Qt strings for the caller. A country with
 * no row gets 112 alone or an empty result.
 */
#include "CountryServices.h"

#include "OsmCountry.h"

#include <span>

namespace {

// The two fields are decoded differently in found(): the name as UTF-8, the phones as Latin-1.
// Keep the phones to plain ASCII.
struct Line {
    const char* name;
    const char* phones; // "|"-separated, as dialled
};

// Names as the page shows them to its Russian-speaking user. Russia's five
// are the texts the directory always had for its services.
constexpr const char* kFire = "Пожарная охрана";
constexpr const char* kPolice = "Полиция";
constexpr const char* kAmbulance = "Скорая медицинская помощь";
constexpr const char* kGas = "Аварийная газовая служба";
constexpr const char* k112 = "Единая служба спасения";
constexpr const char* kAll = "Экстренные службы";

const Line kRussia[] = {{kFire, "01|101"},
                        {kPolice, "02|102"},
                        {kAmbulance, "03|103"},
                        {kGas, "04|104"},
                        {k112, "112"}};
// Belarus, Kazakhstan and Ukraine: the three-digit numbers only.
const Line kFormerUnion[] = {
    {kFire, "101"}, {kPolice, "102"}, {kAmbulance, "103"}, {kGas, "104"}, {k112, "112"}};
const Line kNorthAmerica[] = {{kAll, "911"}};
const Line kGermany[] = {{k112, "112"}, {kPolice, "110"}, {"Дежурная врачебная служба", "116117"}};
const Line kAustria[] = {{k112, "112"}, {kFire, "122"}, {kPolice, "133"}, {kAmbulance, "144"}};
const Line kSwitzerland[] = {{k112, "112"}, {kPolice, "117"}, {kFire, "118"}, {kAmbulance, "144"}};
const Line kFrance[] = {{k112, "112"}, {kAmbulance, "15"}, {kPolice, "17"}, {kFire, "18"}};
const Line kItaly[] = {{k112, "112"}, {kPolice, "113"}, {kFire, "115"}, {kAmbulance, "118"}};
const Line kSpain[] = {{k112, "112"}, {kPolice, "091"}};
const Line kPoland[] = {{k112, "112"}, {kPolice, "997"}, {kFire, "998"}, {kAmbulance, "999"}};
const Line kBritain[] = {{kAll, "999|112"},
                         {"Полиция (не экстренные вызовы)", "101"},
                         {"Медицинская справочная служба", "111"}};
const Line kIreland[] = {{kAll, "999|112"}};
const Line kAustralia[] = {{kAll, "000"}};
const Line kNewZealand[] = {{kAll, "111"}};
const Line kJapan[] = {{kPolice, "110"}, {"Пожарная охрана и скорая помощь", "119"}};
const Line kKorea[] = {{kPolice, "112"}, {"Пожарная охрана и скорая помощь", "119"}};
const Line kChina[] = {{kPolice, "110"}, {kFire, "119"}, {kAmbulance, "120"}};
const Line kIndia[] = {{kAll, "112"}, {kPolice, "100"}, {kFire, "101"}, {kAmbulance, "102"}};
const Line kBrazil[] = {{kPolice, "190"}, {kAmbulance, "192"}, {kFire, "193"}};
const Line kIsrael[] = {{kPolice, "100"}, {kAmbulance, "101"}, {kFire, "102"}};
// Belongs to no row of kCountries; forCountry() hands it out when the table has no match.
const Line kOnly112[] = {{k112, "112"}};

// The span only views one of the static arrays above, and takes its length from it, so a line
// added to an array reaches every country that shares it.
struct Country {
    const char* iso;
    const char* calling;
    std::span<const Line> lines;
};

// Russia before Kazakhstan and the United States before Canada: an extract
// known only by its numbers' calling code takes the first.
const Country kCountries[] = {
    {"RU", "7", kRussia},        {"KZ", "7", kFormerUnion},  {"BY", "375", kFormerUnion},
    {"UA", "380", kFormerUnion}, {"US", "1", kNorthAmerica}, {"CA", "1", kNorthAmerica},
    {"MX", "52", kNorthAmerica}, {"DE", "49", kGermany},     {"AT", "43", kAustria},
    {"CH", "41", kSwitzerland},  {"FR", "33", kFrance},      {"IT", "39", kItaly},
    {"ES", "34", kSpain},        {"PL", "48", kPoland},      {"GB", "44", kBritain},
    {"IE", "353", kIreland},     {"AU", "61", kAustralia},   {"NZ", "64", kNewZealand},
    {"JP", "81", kJapan},        {"KR", "82", kKorea},       {"CN", "86", kChina},
    {"IN", "91", kIndia},        {"BR", "55", kBrazil},      {"IL", "972", kIsrael},
};

// Keeps the order of the array, so the first line there is the first in the result. "01|101"
// becomes one line with two phones, "01" and "101"; "112", having no bar, becomes a list of one.
// Empty parts are kept, so a stray bar in the table would give an empty phone.
CCountryServices::Found found(const QString& country, std::span<const Line> lines) {
    CCountryServices::Found f{country, {}};
    for (const Line& l : lines)
        f.lines.push_back(
            {QString::fromUtf8(l.name), QString::fromLatin1(l.phones).split(QLatin1Char('|'))});
    return f;
}

} // namespace

namespace CCountryServices {

// A given ISO code decides alone: "KZ" with "7" finds Kazakhstan, while an empty code with "7"
// stops at Russia. A code that matches no row does not fall back to the calling code's row, which
// could belong to a neighbour. The comparison is case-sensitive, so codes must come in capitals.
Found forCountry(const QString& iso, const QString& callingCode) {
    for (const Country& c : kCountries)
        if (iso.isEmpty() ? callingCode == QLatin1String(c.calling) : iso == QLatin1String(c.iso))
            return found(QLatin1String(c.iso), c.lines);
    // Reached only when no row matched. Without an ISO code the country is named by its calling
    // code, so "420" would be reported as "+420".
    if (COsmCountry::has112(iso, callingCode))
        return found(iso.isEmpty() ? QLatin1Char('+') + callingCode : iso, kOnly112);
    // Both the country and the lines are empty here, which is how a caller sees that nothing was
    // found.
    return {};
}

} // namespace CCountryServices
