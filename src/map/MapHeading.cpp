/*
 * Cuts a summary into labelled parts, glues short abbreviations to what follows them, then fills
 * lines word by word up to a measured width. lines() runs these steps part by part, so two parts
 * never share a line. The caller's measure supplies each text's width, so width must be in the
 * same unit.
 */
#include "map/MapHeading.h"

#include <QRegularExpression>

namespace CMapHeading {

QStringList parts(const QString& summary) {
    // The card writes "name; Адрес: ...; Телефон: ..."; a name with a "; " of
    // its own stays whole.
    static const QRegularExpression kSplit(QStringLiteral("; (?=Адрес: |Телефон: )"));
    QStringList out;
    for (const QString& part : summary.split(kSplit))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

// The character before the abbreviation must be a blank, comma, bracket or the start, so the "д."
// ending "город." is left alone. wrapPart() splits at plain blanks, which the non-breaking one
// survives.
QString glued(const QString& part) {
    static const QRegularExpression kAbbreviation(
        QStringLiteral("(^|[\\s,(])(д|дом|корп|кор|к|стр|кв|оф|лит)\\.\\s+(?=\\S)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QString out = part;
    out.replace(kAbbreviation, QStringLiteral("\\1\\2.") + QChar(QChar::Nbsp));
    return out;
}

namespace {
void wrapPart(const QString& part, int width, const CHyphenWrap::Measure& measure,
              QStringList& out) {
    QString line;
    for (const QString& word : part.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (measure(longer) <= width) {
            line = longer;
            continue;
        }
        if (!line.isEmpty())
            out << line;
        line = word;
        if (measure(word) <= width)
            continue;
        // Wider than the whole line: hyphenated, its last piece goes on.
        QStringList pieces = CHyphenWrap::wrap(word, width, measure);
        // The last piece stays open so that the next word can still join it.
        line = pieces.isEmpty() ? QString() : pieces.takeLast();
        out << pieces;
    }
    if (!line.isEmpty())
        out << line;
}
} // namespace

QStringList lines(const QString& summary, int width, const CHyphenWrap::Measure& measure) {
    QStringList out;
    for (const QString& part : parts(summary))
        wrapPart(glued(part), width, measure, out);
    return out;
}

} // namespace CMapHeading
