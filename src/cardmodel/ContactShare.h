#pragma once

#include "cardmodel/CardData.h"

#include <QByteArray>
#include <QString>
#include <optional>

// A card's contact as others take it: plain text for the clipboard, a
// vCard 4.0 (RFC 6350) for a file, and a geo: URI (RFC 5870) for another
// map program.
namespace CContactShare {

struct Place {
    double lat = 0;
    double lon = 0;
};

// Name, address, telephones, hours and site, one to a line.
QString text(const CCardData& card);
// FN, ORG, ADR, TEL, URL, EMAIL and GEO, lines ending in CRLF and folded at
// 75 octets; empty fields are left out.
QByteArray vcard(const CCardData& card, const std::optional<Place>& place);
// "geo:59.93,30.33?q=..." with the name as the query.
QString geoUri(const Place& place, const QString& label);

// A text value with "\", ",", ";" and line ends escaped.
QString escaped(const QString& value);
// One content line split into lines of at most 75 octets, each continuation
// starting with a blank, never inside a UTF-8 character; CRLF after each.
QByteArray folded(const QString& line);

// The filial's place; nothing when it has none (or the read failed: status).
[[nodiscard]] CDbValue<std::optional<Place>> place(CDatabase& db, int filialId);

} // namespace CContactShare
