// One rule for every number the program dials: short service numbers as
// written in every city, the city's own numbers behind the city's code, and
// numbers that name their code as written. The card (stored digits without
// a code) and the city information page (a stored text) go through it.

#include "data/CityDialling.h"
#include "cardmodel/CardData.h"

#include <gtest/gtest.h>

namespace {

struct City {
    const char* name;
    CCityDialling dialling;
};

TEST(CityDialling, ServiceNumbersAsWrittenOtherNumbersWithTheCityCode) {
    const City spb{"St Petersburg (a directory that names no city)", CCityDialling()};
    const City town{"a Russian town", CCityDialling("81378", "7")};
    const City oakland{"Oakland", CCityDialling("510", "1")};
    const City tuebingen{"Tübingen", CCityDialling("7071", "49")};
    const City london{"London", CCityDialling("20", "44")};
    const struct {
        const City& city;
        const char* written;
        const char* dialled;
        bool service;
    } cases[] = {
        // Russia's old and new emergency numbers and 112, in every city
        {spb, "01", "01", true},
        {spb, "02", "02", true},
        {spb, "112", "112", true},
        {spb, "104", "104", true},
        {town, "03", "03", true},
        {town, "112", "112", true},
        // a short reference number of the city
        {spb, "1414", "1414", true},
        // the city's own numbers keep its code: seven digits, and a small
        // town's five, even those that begin like a European service line
        {spb, "3094455", "(8812)3094455", false},
        {town, "21234", "(881378)21234", false},
        {town, "11600", "(881378)11600", false},
        // a number written with its code is dialled as written
        {spb, "89111234567", "89111234567", false},
        {spb, "+7(343)2100000", "+7(343)2100000", false},
        {spb, "(813)1112233", "(813)1112233", false},
        // elsewhere: the country's own short numbers
        {oakland, "911", "911", true},
        {oakland, "2383455", "+1(510)2383455", false},
        {tuebingen, "110", "110", true},
        {tuebingen, "112", "112", true},
        {tuebingen, "116117", "116117", true},
        {tuebingen, "11880", "11880", true},
        {tuebingen, "9728660", "+49(7071)9728660", false},
        {london, "999", "999", true},
        {london, "101", "101", true},
        {london, "118118", "118118", true},
        {london, "79460000", "+44(20)79460000", false},
        // not a number at all: never a service number, never dialled bare
        {spb, "", "(8812)", false},
        {oakland, "+", "+", false},
    };
    for (const auto& c : cases) {
        const QString written = QString::fromUtf8(c.written);
        SCOPED_TRACE(std::string(c.city.name) + ": " + c.written);
        EXPECT_EQ(c.city.dialling.isServiceNumber(written), c.service);
        EXPECT_EQ(c.city.dialling.dialled(written), QString::fromUtf8(c.dialled));
        // The card shows (and dials) a stored number without a code the
        // same way, when it is all digits.
        if (!written.isEmpty() && written.front().isDigit() &&
            !written.startsWith(QLatin1Char('8'))) {
            EXPECT_EQ(c.city.dialling.format(nullptr, written), QString::fromUtf8(c.dialled));
        }
    }
}

TEST(CityDialling, TheCardRowsOfTheDirectory) {
    // phone_code, phone_number (the fraction the directory stores) and
    // phone_length as the card reads them, and what it shows and dials.
    const CCityDialling spb;
    const CCityDialling oakland("510", "1");
    const QString code812 = QStringLiteral("812");
    const struct {
        const CCityDialling& dialling;
        const QString* code;
        const char* number;
        int length;
        const char* shown;
    } cases[] = {
        {spb, nullptr, "0.112", 3, "112"},
        {spb, nullptr, "0.01", 2, "01"},
        // a short number whose trailing zero the fraction lost
        {spb, nullptr, "0.1", 2, "10"},
        {spb, nullptr, "0.12345", 7, "(8812)1234500"},
        // a code written in the row is the row's own statement
        {spb, &code812, "0.12345", 7, "(812)1234500"},
        // no number at all: the code alone, as ever
        {spb, nullptr, "", 0, "(8812)"},
        {oakland, nullptr, "0.911", 3, "911"},
        // the country's own number in its grouping, one that does not fit
        // it in international form
        {oakland, nullptr, "0.6250149", 7, "(510) 625-0149"},
        {oakland, nullptr, "0.62501", 5, "+1(510)62501"},
    };
    for (const auto& c : cases) {
        const QString number = QString::fromUtf8(c.number);
        EXPECT_EQ(CCardData::formatPhone(c.code, &number, c.length, c.dialling),
                  QString::fromUtf8(c.shown))
            << c.number;
    }
}

} // namespace
