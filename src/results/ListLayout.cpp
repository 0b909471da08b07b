/*
 * Turns a scale and an orientation into one filled set of pixel values, multiplying the scale 1
 * figures by the factor and writing out the few that do not double exactly. The result is a plain
 * value, so a turn of the device means calling make again and replacing the old set.
 */
#include "results/ListLayout.h"

#include "platform/DeviceRect.h"

CListLayout CListLayout::make(int scale, bool landscape) {
    // Only factors 1 and 2 come out: 0 or a negative scale gives 1, and 3 gives 2.
    const int s = scale >= 2 ? 2 : 1;
    CListLayout l;
    l.s = s;
    l.landscape = landscape;

    const int width = landscape ? 320 : 240;
    l.gridRect =
        landscape ? deviceRect(0, 0, 320 * s, 170 * s) : deviceRect(0, 0, 240 * s, 247 * s);
    l.countRect = landscape ? deviceRect(10 * s, 171 * s, 240 * s, 186 * s)
                            : deviceRect(10 * s, 250 * s, 240 * s, 265 * s);
    l.ratingColumnWidth = 22 * s;
    // The name column fills the same width with the rating column or without it: 22 + 216 = 238 in
    // portrait, 22 + 296 = 318 in landscape.
    l.nameWidthWithRating = (landscape ? 296 : 216) * s;
    l.nameWidthWithoutRating = (landscape ? 318 : 238) * s;
    l.scrollBarWidth = (landscape ? 15 : 14) * s;
    l.gridFontPx = 13 * s;
    l.countFontPx = 15 * s;
    l.frameWidth = s;

    l.firstRowTop = s == 2 ? 39 : 19;
    l.rowPitch = 31 * s;
    l.nameBand = 15 * s;
    l.vipIcon = 21 * s;
    l.stripWidth = s == 2 ? 45 : 22;
    l.stripSpace = s == 2 ? 44 : 26;
    l.markHeight = 2 * s;
    l.markWidth = 4 * s;
    l.markInset = 2 * s;
    l.hoursOffset = 19 * s;
    l.splitSecondOffset = 15 * s;
    l.ratingFontPx = 13 * s;
    l.nameFontPx = 13 * s;
    l.addressFontPx = 12 * s;
    l.splitFontPx = 9 * s;
    l.paintedWidth = (width - 2) * s;
    l.listBottom = (landscape ? 170 : 247) * s;
    l.rowImage = QSize(s, 30 * s);

    // Scale 1 needs no branch, since the member initialisers already hold its picture ids.
    if (s == 2) {
        l.stripBitmaps = {CPictureIds::kHoursEven2, CPictureIds::kHoursOdd2,
                          CPictureIds::kHoursHighlighted2};
        l.vipBitmaps = {CPictureIds::kVipEven2, CPictureIds::kVipOdd2,
                        CPictureIds::kVipHighlighted2};
        l.rowImages = {CPictureIds::kRowEven2, CPictureIds::kRowOdd2,
                       CPictureIds::kRowHighlighted2};
        l.headerIcon = CPictureIds::kHeaderRating2;
    }
    l.headerIconSize = QSize(17 * s, 17 * s);
    l.headerIconOffset = QPoint(2 * s, 1 * s);
    l.headerFontPx = 13 * s;
    return l;
}
