#pragma once

#include "platform/PictureIds.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <array>

// The list page's and its grid's pixel values for one scale and orientation.
// Where the two scales differ other than by the factor, both values are
// written out.
struct CListLayout {
    int s = 1;
    bool landscape = false;

    // Page.
    QRect gridRect;
    QRect countRect;
    int ratingColumnWidth = 22;
    int nameWidthWithRating = 216;
    int nameWidthWithoutRating = 238;
    int scrollBarWidth = 14;
    int rowsBeforeScrollBar = 7;
    int gridFontPx = 13;
    int countFontPx = 15;
    int frameWidth = 1; // the grid's border

    // Grid rows.
    int firstRowTop = 19; // the header's height
    int rowPitch = 31;
    int rowsPerPage = 10;
    int nameBand = 15;
    int vipIcon = 21;
    int stripWidth = 22;
    int stripSpace = 26; // kept free at the right of name and address
    int markHeight = 2;
    int markWidth = 4;
    int markInset = 2;
    int hoursOffset = 19;       // one-line hours text, from the right edge
    int splitSecondOffset = 15; // second half of a split hours text
    int ratingFontPx = 13;
    int nameFontPx = 13;
    int addressFontPx = 12;
    int splitFontPx = 9;
    int paintedWidth = 238;
    int listBottom = 247;
    QSize rowImage{1, 30};

    // Pictures: even row, odd row, highlighted row.
    std::array<int, 3> stripBitmaps{CPictureIds::kHoursEven1, CPictureIds::kHoursOdd1,
                                    CPictureIds::kHoursHighlighted1};
    std::array<int, 3> vipBitmaps{CPictureIds::kVipEven1, CPictureIds::kVipOdd1,
                                  CPictureIds::kVipHighlighted1};
    std::array<int, 3> rowImages{CPictureIds::kRowEven1, CPictureIds::kRowOdd1,
                                 CPictureIds::kRowHighlighted1};
    int headerIcon = CPictureIds::kHeaderRating1;
    QSize headerIconSize{17, 17};
    QPoint headerIconOffset{2, 1};
    int headerFontPx = 13;

    static CListLayout make(int scale, bool landscape);

    // The grid's inner height for rows: below the header, inside the border.
    int rowAreaHeight() const { return gridRect.height() - 2 * frameWidth - firstRowTop; }
    // Rows that show whole in the row area.
    int fullRows() const { return qMax(1, rowAreaHeight() / rowPitch); }
};

// The grid's colours.
namespace ListColors {
inline const QColor kHighlight(51, 153, 204);
inline const QColor kOddRow(216, 243, 243);
inline const QColor kEvenRow(255, 255, 255);
inline const QColor kVip1Text(255, 0, 0);
inline const QColor kVipText(0, 0, 255);
inline const QColor kPlainText(0, 0, 0);
inline const QColor kDaySet(0, 0, 255);
inline const QColor kDayClear(255, 0, 0);
inline const QColor kOpenNow(0, 170, 0);
inline const QColor kClosedNow(128, 128, 128);
inline const QColor kHeader(206, 223, 239);
} // namespace ListColors
