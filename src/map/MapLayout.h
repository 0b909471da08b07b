#pragma once

#include <QRect>
#include <QSize>

// The map dialog's rows for one scale and orientation, in the dialog's
// client co-ordinates.
struct CMapLayout {
    int a = 1;
    bool landscape = false;

    QRect viewer; // where the picture is shown (its top moves below the heading)
    QRect slider; // the zoom slider
    bool verticalSlider = false;
    QRect heading; // the area the heading lines are drawn on
    QSize image;   // the picture size asked of the service
    int wrapWidth = 235;
    int margin = 5;      // heading left and top margin
    int lineHeight = 12; // heading font height and line pitch

    static CMapLayout make(int scale, bool landscape);
    // The viewer below `lines` heading lines.
    QRect viewerBelowHeading(int lines) const;
};
