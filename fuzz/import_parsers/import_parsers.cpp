// The import's tag parsers over any text a mapper may type: opening hours,
// telephones, house numbers and street kinds. Each ends and gives values in
// the directory's shape, or nothing.
//
// Input: the tag value as UTF-8 (invalid sequences included).

#include "FuzzCheck.h"
#include "OpeningHours.h"
#include "OsmAddress.h"
#include "OsmPhones.h"
#include "text/WorkTime.h"

#include <QStringList>

namespace {

bool digitsOnly(const QString& s) {
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool oneLine(const QString& s) {
    return s == s.trimmed() && !s.contains(QLatin1String("  ")) && !s.contains(QLatin1Char('\n')) &&
           !s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\t'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString tag =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    if (const std::optional<QString> w = COpeningHours::workTime(tag)) {
        // The program reads it back as card text, short hours and days.
        const QStringList fields = w->split(QLatin1Char('|'));
        FUZZ_CHECK(fields.size() == 3, *w);
        bool number = false;
        const int mask = fields[2].toInt(&number);
        FUZZ_CHECK(number && mask >= 0 && mask < 128, *w);
        const CWorkTime parsed(*w);
        FUZZ_CHECK(parsed.dayMask() == mask, *w);
    }

    for (const COsmPhones::Phone& p : COsmPhones::parse(tag)) {
        FUZZ_CHECK(!p.digits.isEmpty() && digitsOnly(p.digits) && digitsOnly(p.code),
                   p.code + QLatin1Char(' ') + p.digits);
        // The directory keeps the number as the fraction 0.digits of a double.
        FUZZ_CHECK(p.digits.size() <= 15, p.digits);
    }

    const COsmAddress::House house = COsmAddress::splitHouse(tag);
    FUZZ_CHECK(house.house.size() <= tag.size() && house.korpus.size() <= tag.size(),
               house.house + QLatin1Char('/') + house.korpus);
    const COsmAddress::Street street = COsmAddress::splitStreet(tag);
    FUZZ_CHECK(oneLine(street.name), street.name);
    FUZZ_CHECK(oneLine(COsmAddress::oneLine(tag)), COsmAddress::oneLine(tag));
    return 0;
}
