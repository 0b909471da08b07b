#pragma once

#include <QFont>
#include <QString>

// The program's faces: the Tahoma clone for every text, and the bold italic
// face that the card's rating digits ask for by the name below.
namespace CAppFonts {
inline constexpr const char* kRatingFace = "a_ConceptoNr BoldItalic";

// Registers the font files with the application (nothing is written to the
// system's font folders). A missing file leaves Qt's default font in place.
void install();
bool tahomaAvailable();
// The two font objects of the start-up: cell heights 17 and 34 pixels.
const QFont& ratingFont(int scale);
QFont tahoma(int pixelHeight, bool bold = false);
} // namespace CAppFonts
