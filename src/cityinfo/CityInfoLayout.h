#pragma once

#include "platform/PictureIds.h"

#include <QRect>

// Pixel values of the city information page for one scale and orientation;
// every value is its scale-1 value times the scale.
struct CCityInfoLayout {
    int s = 1;
    bool landscape = false;

    int margin = 10;      // entry margin; half of it insets the texts
    int wrapWidth = 130;  // service names
    int nameColumn = 140; // right edge of the name column
    int right = 226;      // right edge of the entries
    int lineHeight = 16;
    int dialLeft = 205;
    int dialWidth = 14;
    int dialHeight = 12;
    int dialTop = 8; // below the line's top
    QRect scrollBar;
    int scrollPage = 268;
    int dialPicture = CPictureIds::kDial1;
    int fontHeight = 13; // the sheet's text font

    static CCityInfoLayout make(int scale, bool landscape);
};
