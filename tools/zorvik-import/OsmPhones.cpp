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

std::optional<COsmPhones::Phone> parseOne(const QString& written) {
    // An extension after the number is not part of it.
    static const QRegularExpression kExtension(QStringLiteral("(доб|ext)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QString text = written.section(kExtension, 0, 0);
    const bool international = text.trimmed().startsWith(QLatin1Char('+'));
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
        return COsmPhones::Phone{m.captured(1), number};
    }
    if (all.size() <= kLocalDigits)
        return COsmPhones::Phone{QString(), all};
    // Russian numbers: +7 or 8 and ten digits, the code first.
    if (all.size() == 11 &&
        (all[0] == QLatin1Char('7') || (all[0] == QLatin1Char('8') && !international)))
        all = all.mid(1);
    if (all.size() == 10)
        return COsmPhones::Phone{all.left(3), all.mid(3)};
    // Elsewhere: everything before the last seven digits is the code.
    if (international && all.size() > kLocalDigits)
        return COsmPhones::Phone{all.left(all.size() - kLocalDigits), all.right(kLocalDigits)};
    return std::nullopt;
}

} // namespace

namespace COsmPhones {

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
