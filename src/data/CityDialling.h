#pragma once

#include <QString>

class CDatabase;

// The telephone conventions of one directory: the dialling code of the
// city's own numbers (stored without a code) and the country they are in.
// A directory that does not say is a St Petersburg one, as every directory
// was before the tools could import other cities.
class CCityDialling {
public:
    static constexpr const char* kTableSql =
        "create table city_sprav(city_code text, country_code text);\n";

    CCityDialling() = default;
    CCityDialling(const QString& cityCode, const QString& countryCode)
        : m_cityCode(cityCode), m_countryCode(countryCode), m_known(true) {}

    // What city_sprav holds; the St Petersburg defaults when the table is
    // missing or empty.
    static CCityDialling read(CDatabase& db);

    const QString& cityCode() const { return m_cityCode; }
    const QString& countryCode() const { return m_countryCode; }
    // Whether the directory says so itself (a directory of the tools).
    bool known() const { return m_known; }
    bool russian() const { return m_countryCode == QLatin1String("7"); }

    // The shown and dialled form of one stored number. In Russia the
    // directory's own form: "(8812)1234567" for the city's own numbers,
    // "(343)2100000" for another city's; elsewhere the international form,
    // "+1(510)6250149". A code that begins with "+" already carries its
    // country: "+44(20)7946000". A service number stored without a code
    // stays as it is: "112", never "(8812)112".
    QString format(const QString* code, const QString& digits) const;
    // Whether a written number is a short service number, which is dialled
    // as written in every city and never behind a code: up to four digits
    // (01, 112, 911, 999, 101, 1414), and outside
    // Russia also the European 116xxx lines and 118xx(x) enquiries, which no
    // area code may stand before either. Russia is left out of the longer
    // ones because a small town's five-digit numbers may begin so.
    bool isServiceNumber(const QString& written) const;
    // A number of the city information page as it is dialled: as written
    // when it names its own code ("+...", "(...)...", a Russian 8 and ten
    // digits) or is a service number; any other number is the city's own
    // and gets the city's prefix ("(8812)3094455").
    QString dialled(const QString& written) const;
    // The prefix a short number of the city is dialled with: "(8812)",
    // "+1(510)"; empty when the city's code is not known.
    QString ownPrefix() const;

    // Whether a typed code (digits, perhaps with the trunk "8" or the
    // country code in front) names the city's own code.
    bool isOwnCode(const QString& typedDigits) const;
    // A typed code without the trunk prefix or country code in front of it;
    // the text itself when it has none.
    QString nationalCode(const QString& typedDigits) const;

private:
    QString m_cityCode = QStringLiteral("812");
    QString m_countryCode = QStringLiteral("7");
    bool m_known = false;
};
