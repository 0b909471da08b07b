/*
 * Builds the pixel table for one scale and orientation, by which the page places its widgets and
 * the sheet draws.
 */
#include "cityinfo/CityInfoLayout.h"

CCityInfoLayout CCityInfoLayout::make(int scale, bool landscape) {
    CCityInfoLayout l;
    // Only two scales exist: 2 and above give 2, anything lower gives 1.
    const int s = scale >= 2 ? 2 : 1;
    l.s = s;
    l.landscape = landscape;
    l.margin = 10 * s;
    l.wrapWidth = (landscape ? 205 : 130) * s;
    l.nameColumn = (landscape ? 215 : 140) * s;
    l.right = (landscape ? 320 : 226) * s;
    l.lineHeight = 16 * s;
    l.dialLeft = (landscape ? 280 : 205) * s;
    l.dialWidth = 14 * s;
    l.dialHeight = 12 * s;
    l.dialTop = 8 * s;
    // QRect's second point is inclusive, hence the -1: upright at scale 1 the bar covers x 225 to
    // 239.
    l.scrollBar = landscape ? QRect(QPoint(305 * s, 0), QPoint(320 * s - 1, 188 * s - 1))
                            : QRect(QPoint(225 * s, 0), QPoint(240 * s - 1, 268 * s - 1));
    l.scrollPage = (landscape ? 188 : 268) * s;
    l.dialPicture = s == 2 ? CPictureIds::kDial2 : CPictureIds::kDial1;
    l.fontHeight = 13 * s;
    return l;
}
