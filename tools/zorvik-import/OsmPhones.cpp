#include "OsmPhones.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

constexpr int kLocalDigits = 7;

QString digitsOf(const QString& text) {
    QString d;
    for (const QChar c : text)
        if (c.isDigit())
            d += QChar(u'0' + c.digitValue());
    return d;
}

// The split of a number of another country, whose code lengths vary: the
// last seven digits (fewer for a short number) are the subscriber's.
COsmPhones::Phone foreign(const QString& country, const QString& national) {
    const qsizetype local = std::min<qsizetype>(kLocalDigits, national.size() - 1);
    return {national.left(national.size() - local), national.right(local), country};
}

std::optional<COsmPhones::Phone> parseOne(const QString& written) {
    // An extension after the number is not part of it.
    static const QRegularExpression kExtension(QStringLiteral("(доб|ext)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QString text = written.section(kExtension, 0, 0).trimmed();
    const bool international = text.startsWith(QLatin1Char('+'));
    QString all = digitsOf(text);
    if (all.size() < 5 || all.size() > 15)
        return std::nullopt;
    // The code in brackets when it is written so.
    static const QRegularExpression kBracket(QStringLiteral("\\((\\d{3,5})\\)"));
    const QRegularExpressionMatch m = kBracket.match(text);
    if (m.hasMatch()) {
        const QString number = digitsOf(text.mid(m.capturedEnd()));
        if (number.size() < 5 || number.size() > kLocalDigits)
            return std::nullopt;
        const QString before = digitsOf(text.left(m.capturedStart()));
        QString country;
        if (international)
            country = before;
        else if (before == QLatin1String("8"))
            country = QStringLiteral("7"); // Russia's trunk prefix
        return COsmPhones::Phone{m.captured(1), number, country};
    }
    if (all.size() <= kLocalDigits && !international)
        return COsmPhones::Phone{QString(), all, QString()};
    if (international) {
        const QString country = COsmPhones::countryOf(all);
        const QString national = all.mid(country.size());
        // Russia and North America: a three-digit code and seven digits.
        if ((country == QLatin1String("7") || country == QLatin1String("1")) &&
            national.size() == 10)
            return COsmPhones::Phone{national.left(3), national.mid(3), country};
        if (national.size() < 5)
            return std::nullopt;
        return foreign(country, national);
    }
    // Russian numbers written nationally: 8 (or 7 without its "+") and ten
    // digits, the code first.
    if (all.size() == 11 && (all[0] == QLatin1Char('8') || all[0] == QLatin1Char('7')))
        return COsmPhones::Phone{all.mid(1, 3), all.mid(4), QStringLiteral("7")};
    if (all.size() == 10)
        return COsmPhones::Phone{all.left(3), all.mid(3), QString()};
    return std::nullopt;
}

} // namespace

namespace COsmPhones {

QString countryOf(const QString& digits) {
    if (digits.isEmpty())
        return {};
    if (digits[0] == QLatin1Char('1') || digits[0] == QLatin1Char('7'))
        return digits.left(1);
    // The two-digit codes; every other code has three digits.
    static const char* const kTwo[] = {
        "20", "27", "30", "31", "32", "33", "34", "36", "39", "40", "41", "43", "44", "45", "46",
        "47", "48", "49", "51", "52", "53", "54", "55", "56", "57", "58", "60", "61", "62", "63",
        "64", "65", "66", "81", "82", "84", "86", "90", "91", "92", "93", "94", "95", "98"};
    QString two = digits.left(2);
    for (const char* c : kTwo)
        if (two == QLatin1String(c))
            return two;
    return digits.left(3);
}

std::vector<Phone> parse(const QString& tags) {
    std::vector<Phone> out;
    static const QRegularExpression kSeparators(QStringLiteral("[;,]"));
    for (const QString& part : tags.split(kSeparators, Qt::SkipEmptyParts)) {
        const std::optional<Phone> p = parseOne(part);
        if (p && std::find(out.begin(), out.end(), *p) == out.end())
            out.push_back(*p);
    }
    return out;
}

} // namespace COsmPhones
