/*
 * Writes a loaded card out as plain text, as a vCard and as a geo: URI. The writers work on the
 * card's texts alone; place() is the one function that reads the database, and its result is what
 * vcard() and geoUri() take as the position. In the vCard, free text passes through escaped() and
 * then folded(), in that order, since folding counts the octets actually written.
 */
#include "cardmodel/ContactShare.h"

#include "data/MapReader.h"

#include <QStringList>
#include <QUrl>

namespace CContactShare {

namespace {

// Counted without the CRLF but with the blank that opens a continuation.
constexpr int kLineOctets = 75;

// A site written without its scheme is still a URI in the card.
QString siteUri(const QString& site) {
    return site.contains(QStringLiteral("://")) ? site : QStringLiteral("http://") + site;
}

// Fixed notation, because a small value could otherwise come out with an exponent. Six decimals of
// a degree are about a tenth of a metre.
QString coordinate(double v) {
    return QString::number(v, 'f', 6);
}

} // namespace

QString text(const CCardData& card) {
    QStringList lines;
    for (const QString& line : {card.m_displayName, card.m_address}) {
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    for (const QString& phone : card.m_phones)
        lines << QStringLiteral("Тел.: ") + phone;
    if (!card.m_hours.trimmed().isEmpty())
        lines << QStringLiteral("Режим работы: ") + card.m_hours;
    if (!card.m_site.trimmed().isEmpty())
        lines << card.m_site;
    if (!card.m_mail.trimmed().isEmpty())
        lines << card.m_mail;
    return lines.join(QLatin1Char('\n'));
}

// A single pass over the source, so the backslashes it adds are not escaped again: "a,b" becomes
// "a\,b".
QString escaped(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            // CRLF is one line end.
            if (i + 1 < value.size() && value[i + 1] == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            // Other control characters have no place in a content line.
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray folded(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    QByteArray out;
    int start = 0;
    int room = kLineOctets;
    // A line of exactly 75 octets stays whole. 150 ASCII octets are cut into 75, 74 and 1, the
    // last two behind a blank.
    while (bytes.size() - start > room) {
        // bytes[cut] would open the next line, so it must not be a continuation byte. A UTF-8
        // character has at most four bytes, so the cut moves back three at most, stays beyond
        // start, and the loop advances.
        int cut = start + room;
        // Back to the first byte of a character.
        while (cut > start && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        out += bytes.mid(start, cut - start) + "\r\n ";
        start = cut;
        // The continuation's blank takes one octet of the line.
        room = kLineOctets - 1;
    }
    out += bytes.mid(start) + "\r\n";
    return out;
}

QByteArray vcard(const CCardData& card, const std::optional<Place>& place) {
    QByteArray out = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    // Written even for an empty name, as vCard 4.0 requires an FN.
    out += folded(QStringLiteral("FN:") + escaped(card.m_displayName));
    if (!card.m_orgName.trimmed().isEmpty())
        out += folded(QStringLiteral("ORG:") + escaped(card.m_orgName));
    // ADR has seven components parted by semicolons. The whole address goes into the third, the
    // street, and its own commas and semicolons are escaped so that they do not part it.
    if (!card.m_address.trimmed().isEmpty())
        out += folded(QStringLiteral("ADR:;;") + escaped(card.m_address) + QStringLiteral(";;;;"));
    for (const QString& phone : card.m_phones)
        out += folded(QStringLiteral("TEL;VALUE=text:") + escaped(phone));
    // A URI is not a text value, so the site is not escaped.
    if (!card.m_site.trimmed().isEmpty())
        out += folded(QStringLiteral("URL:") + siteUri(card.m_site.trimmed()));
    if (!card.m_mail.trimmed().isEmpty())
        out += folded(QStringLiteral("EMAIL:") + escaped(card.m_mail.trimmed()));
    if (place)
        out += folded(QStringLiteral("GEO:geo:") + coordinate(place->lat) + QLatin1Char(',') +
                      coordinate(place->lon));
    out += "END:VCARD\r\n";
    return out;
}

QString geoUri(const Place& place, const QString& label) {
    QString uri =
        QStringLiteral("geo:") + coordinate(place.lat) + QLatin1Char(',') + coordinate(place.lon);
    if (!label.trimmed().isEmpty())
        uri += QStringLiteral("?q=") + QString::fromLatin1(QUrl::toPercentEncoding(label));
    return uri;
}

CDbValue<std::optional<Place>> place(CDatabase& db, int filialId) {
    const CMapReader::Position at = CMapReader::filialPosition(db, filialId);
    // A failed read gives nothing found; a filial without a place gives an ok status, found, with
    // an empty optional.
    if (!at.status.ok() || at.missing())
        return {at.status, std::nullopt, at.status.ok()};
    return {at.status, Place{at.lat, at.lon}, true};
}

} // namespace CContactShare
