#pragma once

#include <QFont>
#include <QString>

// The program's faces: the Tahoma clone for every text, and the bold italic
// face that the card's rating digits ask for by the name below.
//
// Heights follow the handheld: a pixel height of the layout tables is a cell
// height, the whole line from the top of the ascent to the bottom of the
// descent as the face's own line metrics give it, not the character (em)
// height that Qt's pixel size means. A point size is an em size at the
// device's logical DPI of 96 per display scale.
namespace CAppFonts {
inline constexpr const char* kRatingFace = "a_ConceptoNr BoldItalic";

// Registers the font files with the application (nothing is written to the
// system's font folders). A missing file leaves Qt's default font in place.
void install();
bool tahomaAvailable();
// The two font objects of the start-up: cell heights 17 and 34 pixels.
const QFont& ratingFont(int scale);
// Tahoma whose cell height is cellHeight pixels.
QFont tahoma(int cellHeight, bool bold = false);
// Tahoma with its em height in pixels: a point size already turned into
// pixels, or a picture drawn at a character size.
QFont tahomaEm(int emPixels, bool bold = false);
// The cell height of a font as the handheld measures it: the face's ascent
// plus descent (its Windows line metrics) at the font's pixel size.
qreal cellHeight(const QFont& font);
} // namespace CAppFonts
