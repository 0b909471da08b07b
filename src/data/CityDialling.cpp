#include "data/CityDialling.h"

#include "data/Database.h"

#include <QRegularExpression>

CCityDialling CCityDialling::read(CDatabase& db) {
    CCityDialling dialling;
    const CDbStatus status =
        db.read(QByteArray("select city_code, country_code from city_sprav limit 1;"),
                [&dialling](const CDbRow& row) {
                    const QString country = row.isNull(1) ? QString() : row.text(1).trimmed();
                    // A row without a country is no statement about the city.
                    if (country.isEmpty())
                        return;
                    dialling =
                        CCityDialling(row.isNull(0) ? QString() : row.text(0).trimmed(), country);
                });
    // A directory from before the tools knew other cities has no city_sprav
    // at all: its numbers are St Petersburg's, the defaults.
    return status.ok() ? dialling : CCityDialling();
}

QString CCityDialling::ownPrefix() const {
    if (m_cityCode.isEmpty())
        return russian() ? QString() : QLatin1Char('+') + m_countryCode;
    if (russian())
        return QStringLiteral("(8") + m_cityCode + QLatin1Char(')');
    return QLatin1Char('+') + m_countryCode + QLatin1Char('(') + m_cityCode + QLatin1Char(')');
}

QString CCityDialling::format(const QString* code, const QString& digits) const {
    if (!code)
        return isServiceNumber(digits) ? digits : ownPrefix() + digits;
    if (code->startsWith(QLatin1Char('+')))
        return *code + digits;
    if (russian())
        return QLatin1Char('(') + *code + QLatin1Char(')') + digits;
    return QLatin1Char('+') + m_countryCode + QLatin1Char('(') + *code + QLatin1Char(')') + digits;
}

QString CCityDialling::nationalCode(const QString& typed) const {
    // Only a code longer than any code of the country can carry a prefix:
    // "812" is St Petersburg's code, "8812" is it dialled with the trunk 8.
    if (russian() && typed.size() >= 4 &&
        (typed.startsWith(QLatin1Char('8')) || typed.startsWith(QLatin1Char('7'))))
        return typed.mid(1);
    if (!russian() && typed.size() > m_countryCode.size() + 2 && typed.startsWith(m_countryCode))
        return typed.mid(m_countryCode.size());
    return typed;
}

bool CCityDialling::isOwnCode(const QString& typed) const {
    if (m_cityCode.isEmpty() || typed.isEmpty())
        return false;
    return typed == m_cityCode || nationalCode(typed) == m_cityCode;
}

bool CCityDialling::isServiceNumber(const QString& written) const {
    // Digits, perhaps grouped by blanks or dashes ("1-1-2"); a "+" or a
    // bracket writes a code, which no service number has.
    static const QRegularExpression kShort(QStringLiteral("^[0-9][0-9 -]*$"));
    if (!kShort.match(written).hasMatch())
        return false;
    QString digits = written;
    digits.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    if (digits.size() <= 4)
        return true;
    if (russian())
        return false;
    return (digits.size() == 6 && digits.startsWith(QLatin1String("116"))) ||
           ((digits.size() == 5 || digits.size() == 6) && digits.startsWith(QLatin1String("118")));
}

QString CCityDialling::dialled(const QString& written) const {
    static const QRegularExpression kWhole(QStringLiteral("^(\\+|\\(|8[0-9]{10}$)"));
    if (kWhole.match(written).hasMatch() || isServiceNumber(written))
        return written;
    return ownPrefix() + written;
}
