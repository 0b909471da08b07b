#pragma once

#include "text/HyphenWrap.h"

#include <QStringList>

// The map's heading: the card's summary laid out as its own lines, the name,
// then the address, then the telephones, each wrapped to the heading's
// width. Lines end only at blanks, so an address part and its number stay
// together ("д. 21", "корп. 2"); a word wider than the whole line is
// hyphenated as the card's texts are.
namespace CMapHeading {
// The summary's parts, each a line of its own before wrapping.
QStringList parts(const QString& summary);
// The blank after a house, building, block or flat abbreviation made a
// non-breaking one.
QString glued(const QString& part);
QStringList lines(const QString& summary, int width, const CHyphenWrap::Measure& measure);
} // namespace CMapHeading
