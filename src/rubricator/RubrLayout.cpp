/*
 * Turns a scale and an orientation into one finished set of rectangles, font sizes and picture
 * ids. The scale is first narrowed to 1 or 2, and base coordinates are multiplied by it for the
 * controls, toggles, fonts and background area. The letter index takes a second path: its numbers
 * come from a table of four cases already in device pixels and are copied in last. Nothing is kept
 * between calls, so a new scale or orientation needs a new layout.
 */
#include "rubricator/RubrLayout.h"

#include "platform/DeviceRect.h"

namespace {

// The letter index rows, which are not multiples of the scale.
struct IndexRows {
    // The cases below fill these fields by position, so a reordered or inserted field must be
    // matched in all four; two swapped ints would still compile.
    QRect leftColumn;
    QRect rightColumn;
    QRect allPicture;
    int allNoLetterId;
    int allLetterId;
    int allBottom;
    QRect digitsCell;
    int digitsBottom;
    int leftRowsTop;
    int leftRowHeight;
    int textBoxHeight;
    int rightRowsTop;
    int rightRowHeight;
};

IndexRows indexRows(int a, bool landscape) {
    if (!landscape && a == 1)
        return {deviceRect(0, 30, 39, 265),
                deviceRect(200, 30, 236, 265),
                deviceRect(4, 33, 40, 63),
                CPictureIds::kAllActivePortrait1,
                CPictureIds::kAllIdlePortrait1,
                71,
                deviceRect(0, 71, 40, 99),
                100,
                100,
                28,
                25,
                30,
                26};
    // Doubling the scale 1 case would miss: the left rows start at 198, not 200, and the text box
    // is 48 high, not 50.
    if (!landscape)
        return {deviceRect(0, 70, 78, 525),
                deviceRect(400, 60, 480, 525),
                deviceRect(10, 69, 74, 125),
                CPictureIds::kAllActivePortrait2,
                CPictureIds::kAllIdlePortrait2,
                142,
                deviceRect(5, 145, 75, 185),
                198,
                198,
                56,
                48,
                62,
                52};
    if (a == 1)
        return {deviceRect(0, 27, 40, 185),
                deviceRect(277, 27, 320, 185),
                deviceRect(5, 26, 33, 45),
                CPictureIds::kAllActiveLandscape1,
                CPictureIds::kAllIdleLandscape1,
                47,
                deviceRect(2, 48, 40, 64),
                67,
                67,
                20,
                18,
                26,
                18};
    // The one case where the tapped left rows, from 140, start below the digits' bottom, 138.
    return {deviceRect(0, 56, 80, 370),
            deviceRect(562, 56, 638, 370),
            deviceRect(8, 54, 66, 93),
            CPictureIds::kAllActiveLandscape2,
            CPictureIds::kAllIdleLandscape2,
            97,
            deviceRect(5, 103, 80, 133),
            138,
            140,
            40,
            36,
            52,
            36};
}

} // namespace

CRubrLayout CRubrLayout::make(int scale, bool landscape) {
    // Anything below 2 becomes 1 and anything above becomes 2, so indexRows meets only the scales
    // it has cases for.
    const int a = scale >= 2 ? 2 : 1;
    CRubrLayout l;
    l.scale = a;
    l.landscape = landscape;
    if (!landscape) {
        l.back = deviceRect(11, 8, 58, 22, a);
        l.edit = deviceRect(64, 8, 177, 22, a);
        l.go = deviceRect(183, 8, 230, 22, a);
        l.tree = deviceRect(50, 40, 188, 235, a);
        l.subrubricBox = deviceRect(44, 243, 57, 255, a);
        l.subrubricLabel = deviceRect(63, 243, 124, 255, a);
        l.brandBox = deviceRect(134, 243, 147, 255, a);
        l.brandLabel = deviceRect(153, 243, 189, 255, a);
        l.backgroundId = CPictureIds::kRubricatorPortrait;
        // Not multiplied by the scale, unlike the area: 480 by 536 matches the area at scale 2 and
        // is twice its size at scale 1.
        l.backgroundPart = deviceRect(0, 0, 480, 536);
        l.backgroundArea = deviceRect(0, 0, 240, 268, a);
        l.digitsFontPx = 20 * a;
        l.letterFontPx = 22 * a;
        l.leftDrawWidth = 40 * a;
        l.rightDrawX = 200 * a;
        l.rightDrawWidth = 40 * a;
        // For drawing only. Taps use rightRowsTop, which is 30 at scale 1 against 31 here.
        l.rightFirstRowTop = 31 * a;
    } else {
        l.back = deviceRect(47, 6, 94, 20, a);
        l.edit = deviceRect(100, 6, 213, 20, a);
        l.go = deviceRect(219, 6, 266, 20, a);
        l.tree = deviceRect(50, 36, 263, 157, a);
        l.subrubricBox = deviceRect(79, 163, 94, 175, a);
        l.subrubricLabel = deviceRect(98, 163, 159, 175, a);
        // As wide as the other toggle's picture: a wider box would stretch
        // the picture over its own label.
        l.brandBox = deviceRect(169, 163, 184, 175, a);
        l.brandLabel = deviceRect(188, 163, 224, 175, a);
        l.backgroundId = CPictureIds::kRubricatorLandscape;
        l.backgroundPart = deviceRect(0, 0, 640, 400);
        l.backgroundArea = deviceRect(0, 0, 320, 200, a);
        l.digitsFontPx = 18 * a;
        l.letterFontPx = 18 * a;
        l.leftDrawWidth = 42 * a;
        l.rightDrawX = 275 * a;
        l.rightDrawWidth = 50 * a;
        l.rightFirstRowTop = 25 * a;
    }
    l.editFontPx = 11 * a;
    l.labelFontPx = 12 * a;

    const IndexRows r = indexRows(a, landscape);
    l.leftColumn = r.leftColumn;
    l.rightColumn = r.rightColumn;
    l.allPicture = r.allPicture;
    l.allNoLetterId = r.allNoLetterId;
    l.allLetterId = r.allLetterId;
    l.allBottom = r.allBottom;
    l.digitsCell = r.digitsCell;
    l.digitsBottom = r.digitsBottom;
    // The left rows are drawn from the digits' bottom, while taps count from leftRowsTop, so
    // moving one does not move the other.
    l.leftFirstRowTop = r.digitsBottom;
    l.leftRowsTop = r.leftRowsTop;
    l.leftRowHeight = r.leftRowHeight;
    l.textBoxHeight = r.textBoxHeight;
    l.rightRowsTop = r.rightRowsTop;
    // Kept apart from the left height because the right rows are lower in each case, such as 26
    // against 28.
    l.rightRowHeight = r.rightRowHeight;
    return l;
}
