#include "card/CardLayout.h"

CCardLayout CCardLayout::make(int scale, bool landscape) {
    const int s = scale >= 2 ? 2 : 1;
    CCardLayout l;
    l.s = s;
    l.landscape = landscape;
    const auto px = [s](int v) { return v * s; };
    l.sheetWidth = px(landscape ? 306 : 226);
    l.captionWidth = px(70);
    l.margin = px(5);
    l.textLeft = px(75);
    l.textRight = px(landscape ? 300 : 220);
    l.wrapName = px(landscape ? 300 : 190);
    l.wrapOrgNote = px(landscape ? 215 : 133);
    // The portrait text width is not twice the scale-1 value.
    l.wrapText = landscape ? px(230) : (s == 2 ? 285 : 150);
    l.wrapRubric = px(landscape ? 175 : 105);
    l.fitWide = px(landscape ? 225 : 145);
    l.fitSubrubric = px(landscape ? 215 : 133);
    l.rubricRight = px(landscape ? 280 : 200);
    l.scrollBar = landscape ? QRect(QPoint(px(305), 0), QPoint(px(320) - 1, px(188) - 1))
                            : QRect(QPoint(px(225), 0), QPoint(px(240) - 1, px(268) - 1));
    l.scrollPage = px(landscape ? 188 : 268);
    l.noteHeight = px(100);
    l.headerHeight = px(31);
    l.orgNoteStep = px(landscape ? 12 : 13);
    l.orgButtonX = px(landscape ? 288 : 208);
    l.dialX = px(landscape ? 285 : 205);
    // The rating's buttons stand a few pixels left of their first place,
    // with room between them and around them for the focus frame (a pixel
    // and two, per scale): the plus clear of the scroll bar, the frame of
    // either button visible all round and off the rating's digits. The
    // sheet widens the rating's area leftwards by the room its range
    // ("из 10") needs.
    l.minusX = px(landscape ? 270 : 190);
    l.plusX = px(landscape ? 288 : 208);
    l.rateRight = l.minusX - px(4);
    l.rateLeft = l.rateRight - px(23);
    l.panelShift = px(79);
    l.panelScrollHeight = px(189);
    if (s == 2) {
        l.bmpOrgUp = CPictureIds::kUp2;
        l.bmpOrgDown = CPictureIds::kDown2;
        l.bmpMinus = CPictureIds::kMinus2;
        l.bmpPlus = CPictureIds::kPlus2;
        l.bmpDial = CPictureIds::kDial2;
        l.bmpMap = CPictureIds::kMap2;
        l.bmpMetro = CPictureIds::kMetro2;
    }
    return l;
}
