#pragma once

#include <QRect>

// Where the box and its rows go for one scale and orientation: the box
// across the top, the rows below it to the page's foot.
struct COneBoxLayout {
    QRect box;
    QRect rows;
    int fontHeight = 12; // at scale 1 times the scale

    static COneBoxLayout make(int scale, const QSize& page);
};
