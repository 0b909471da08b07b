/*
 * Places the search box and its rows in page pixels, with any scale below 2 counting as 1.
 */
#include "onebox/OneBoxLayout.h"

COneBoxLayout COneBoxLayout::make(int scale, const QSize& page) {
    const int s = scale >= 2 ? 2 : 1;
    COneBoxLayout l;
    l.box = QRect(4 * s, 4 * s, page.width() - 8 * s, 20 * s);
    l.rows = QRect(4 * s, 28 * s, page.width() - 8 * s, qMax(0, page.height() - 32 * s));
    l.fontHeight = 12 * s;
    return l;
}
