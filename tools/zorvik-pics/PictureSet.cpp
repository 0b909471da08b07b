/*
 * Paints the program's pictures in code, so that one set of shapes serves both display scales. The
 * table in all() ties each resource id to a design, a frame size per scale and a frame count.
 * render() takes one row of it, asks frameImage() for each frame by index and lays the results
 * side by side in one strip; frameImage() only picks the painter for the design. The button and
 * icon painters take a unit u from the height and give their coordinates in it, while the page
 * backgrounds take theirs from the width. desktopIcon() goes round the table and shares just the
 * icon's painter.
 */
#include "PictureSet.h"

#include "PicturePainter.h"
#include "platform/PictureIds.h"

#include <QLinearGradient>
#include <QPainter>

using namespace CPicturePainter;
using D = CPictureSet::Design;

namespace {

// The values are positions in the strip: render() passes its loop index straight on as the frame,
// so reordering them would swap the states in the finished pictures. A picture with two frames
// gets only normal and pressed.
enum Frame { kNormal = 0, kPressed = 1, kFocused = 2 };

// The large entry buttons: a white card with a one-unit accent border and an
// accent tab at the left; pressed and focused darken the face. The border is
// the same in every frame, so a button's place is visible in any state.
QImage wideButton(const QSize& size, int frame, bool withRefresh) {
    // The button is laid out 25 units high: 190 x 25 gives u = 1 and 380 x 50 gives u = 2, so each
    // length below doubles with the scale.
    const qreal u = size.height() / 25.0;
    CLayer layer(size);
    QPainter& p = layer.painter;
    QLinearGradient face(0, 0, 0, size.height());
    switch (frame) {
    case kPressed:
        face.setColorAt(0, QColor(184, 214, 238));
        face.setColorAt(1, QColor(204, 226, 244));
        break;
    case kFocused:
        face.setColorAt(0, QColor(226, 240, 252));
        face.setColorAt(1, QColor(206, 228, 248));
        break;
    default:
        face.setColorAt(0, QColor(255, 255, 255));
        face.setColorAt(1, QColor(238, 244, 250));
        break;
    }
    outlined(p, QRectF(0, 0, size.width(), size.height()), 4 * u, (frame == kFocused ? 2 : 1) * u,
             kAccent, face);
    // The tab runs from 3 to 6 units across and keeps 5 units free above and below, which leaves
    // 15 of the 25 units for its height.
    p.fillRect(QRectF(3 * u, 5 * u, 3 * u, size.height() - 10 * u),
               frame == kPressed ? kAccentDark : kAccent);
    if (withRefresh) {
        // The 12-unit sign is centred by height, 6.5 units from the top and bottom, and starts at
        // 11 units, which leaves a gap of 5 after the tab.
        const qreal d = 12 * u;
        refresh(p, QRectF(11 * u, (size.height() - d) / 2, d, d), kAccent, 2 * u);
    }
    return layer.flattened(kPaper);
}

// The small square buttons of the card and the rubricator: accent outline,
// a glyph in accent; pressed turns the face accent and the glyph white.
QImage smallButton(const QSize& size, int frame, D design) {
    // The unit fits a button 12 high, so 28 x 24 gives u = 2. The rubricator's 47 x 14 buttons get
    // about 1.17, and their lines grow to match.
    const qreal u = size.height() / 12.0;
    CLayer layer(size);
    QPainter& p = layer.painter;
    const QRectF outer(0, 0, size.width(), size.height());
    const bool pressed = frame == kPressed;
    outlined(p, outer, qMin(size.width(), size.height()) * 0.25, u, kAccent,
             pressed ? QBrush(Qt::NoBrush) : QBrush(QColor(246, 250, 254)));
    const QColor ink = pressed ? QColor(Qt::white) : kAccent;
    const QPointF c = outer.center();
    // Taking the shorter side keeps the glyph box square on wide buttons too: 14 x 12 gives a half
    // size of 3.84, and 47 x 14 gives 4.48 rather than something near 15.
    const qreal g = qMin(size.width(), size.height()) * 0.32; // glyph half size
    const QRectF glyph(c.x() - g, c.y() - g, 2 * g, 2 * g);
    switch (design) {
    case D::MinusButton:
        plusMinus(p, glyph, false, ink, 1.6 * u);
        break;
    case D::PlusButton:
        plusMinus(p, glyph, true, ink, 1.6 * u);
        break;
    case D::UpButton:
        // Cutting 0.3 g from the top and the bottom makes the arrow's box 2 g wide but only 1.4 g
        // high.
        arrow(p, glyph.adjusted(0, g * 0.3, 0, -g * 0.3), true, ink);
        break;
    case D::DownButton:
        arrow(p, glyph.adjusted(0, g * 0.3, 0, -g * 0.3), false, ink);
        break;
    case D::DialButton:
        handset(p, glyph.adjusted(-g * 0.1, -g * 0.1, g * 0.1, g * 0.1), ink);
        break;
    case D::BackButton:
    case D::GoButton: {
        // The chevron does without the square glyph box and takes a narrow one from the height
        // alone. At 14 high, h is 3.92 and the box is about 4.7 wide and 7.8 high. Back and go
        // differ only in the direction flag.
        const qreal h = size.height() * 0.28;
        const QRectF box(c.x() - h * 0.6, c.y() - h, h * 1.2, 2 * h);
        chevron(p, box, design == D::BackButton, ink, 1.6 * u);
        break;
    }
    // frameImage() sends only the seven designs handled above; a design added there but not here
    // would come out as a button with no glyph.
    default:
        break;
    }
    return layer.flattened(kPaper);
}

QImage mapButton(const QSize& size, int frame) {
    // The layout is for 65 x 31 units. The pin takes 7 to 20 across, and the label gets 22 to 62,
    // which leaves 3 units free at the right edge.
    const qreal u = size.height() / 31.0;
    CLayer layer(size);
    QPainter& p = layer.painter;
    const bool pressed = frame == kPressed;
    outlined(p, QRectF(0, 0, size.width(), size.height()), 6 * u, u, kAccent,
             pressed ? QBrush(Qt::NoBrush) : QBrush(QColor(246, 250, 254)));
    const QColor ink = pressed ? QColor(Qt::white) : kAccent;
    mapPin(p, QRectF(7 * u, 6 * u, 13 * u, 19 * u),
           pressed ? QColor(Qt::white) : QColor(220, 36, 31));
    text(p, QRectF(22 * u, 0, size.width() - 25 * u, size.height()), QStringLiteral("Карта"),
         qRound(12 * u), true, ink);
    return layer.flattened(kPaper);
}

QImage background(const QSize& design, bool startPage) {
    // Designs are drawn in a 240 x 268 (portrait) or 320 x 200 (landscape)
    // unit space at two pixels per unit, as the pages stretch them.
    const bool landscape = design.width() > design.height();
    // Both layouts give two pixels per unit at their usual sizes: 480 / 240 and 640 / 320. A
    // square counts as portrait, because landscape needs the width to be the greater.
    const qreal u = design.width() / (landscape ? 320.0 : 240.0);
    QImage img(design, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, design.height());
    sky.setColorAt(0, QColor(226, 239, 250));
    sky.setColorAt(0.55, QColor(246, 250, 254));
    sky.setColorAt(1, QColor(255, 255, 255));
    // A new QImage starts with undefined pixels, so this fill has to cover the whole picture
    // before anything is drawn on it.
    p.fillRect(img.rect(), sky);
    // Two soft rings give the empty areas some depth.
    p.setPen(QPen(QColor(214, 231, 246), 10 * u));
    p.setBrush(Qt::NoBrush);
    // The centres are fractions of the size but the radii are in units, so the rings stay round
    // and keep to their edges in both layouts. At 480 x 536 this one is centred near (442, 43)
    // with a radius of 120, and the picture's edges cut it off.
    p.drawEllipse(QPointF(design.width() * 0.92, design.height() * 0.08), 60 * u, 60 * u);
    p.setPen(QPen(QColor(232, 242, 251), 6 * u));
    p.drawEllipse(QPointF(design.width() * 0.05, design.height() * 0.45), 45 * u, 45 * u);
    if (startPage) {
        // The skyline stands on the bottom edge: in portrait it is 50 units high, which is the
        // rows from 436 to 536. The ground line comes after it, so that it covers the foot of the
        // skyline.
        const qreal h = (landscape ? 46 : 50) * u;
        const QRectF ground(0, design.height() - h, design.width(), h);
        skyline(p, ground, QColor(196, 216, 234), QColor(220, 232, 244));
        p.fillRect(QRectF(0, design.height() - 3 * u, design.width(), 3 * u),
                   QColor(180, 204, 226));
    } else {
        // The rubricator's letter columns at the sides.
        const qreal left = (landscape ? 42 : 40) * u;
        // In portrait both columns are 40 units wide, 0 to 40 and 200 to 240. In landscape the
        // left one has 42 and the right one 45, from 275 to 320.
        const qreal right = (landscape ? 275 : 200) * u;
        const QColor column(232, 241, 250), line(196, 214, 232);
        p.fillRect(QRectF(0, 0, left, design.height()), column);
        p.fillRect(QRectF(right, 0, design.width() - right, design.height()), column);
        // Both lines lie inside their columns, the left one in the column's last unit and the
        // right one in its first, so the space between the columns keeps its full width.
        p.fillRect(QRectF(left - u, 0, u, design.height()), line);
        p.fillRect(QRectF(right, 0, u, design.height()), line);
    }
    return img;
}

QImage toggle(const QSize& size, bool on) {
    const qreal u = size.height() / 24.0;
    CLayer layer(size);
    QPainter& p = layer.painter;
    // Off is a grey frame with a paper face; on fills frame and face with the same accent, so only
    // the white tick stands out.
    outlined(p, QRectF(0, 0, size.width(), size.height()), 5 * u, 2 * u,
             on ? kAccent : QColor(120, 140, 160), on ? kAccent : kPaper);
    if (on) {
        p.setPen(QPen(Qt::white, 3 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{{7 * u, 12.5 * u}, {11 * u, 17 * u}, {19.5 * u, 7 * u}});
    }
    return layer.opaque(kPaper);
}

QImage treeBox(const QSize& size, bool expanded) {
    const qreal u = size.height() / 18.0;
    CLayer layer(size);
    const QRectF outer(0, 0, size.width(), size.height());
    outlined(layer.painter, outer, 4 * u, 1.5 * u, kAccent,
             expanded ? QColor(222, 237, 250) : kPaper);
    // The sign shows what a click would do, not the present state: a collapsed branch gets the
    // plus and an expanded one the minus. Taking 5 units off each side of the 18 leaves a box of 8
    // for it.
    plusMinus(layer.painter, outer.adjusted(5 * u, 5 * u, -5 * u, -5 * u), !expanded, kAccent,
              2 * u);
    return layer.opaque(kPaper);
}

QImage allCell(const QSize& size, bool active) {
    const qreal u = size.height() / 30.0;
    CLayer layer(size);
    const QRectF outer(0, 0, size.width(), size.height());
    outlined(layer.painter, outer, 6 * u, u, kAccent,
             active ? QBrush(Qt::NoBrush) : QBrush(kPaper));
    // The label follows the cell's height and never goes below 6: a height of 30 gives 14 after
    // rounding, and 19 gives 9.
    text(layer.painter, outer, QStringLiteral("Все"), qMax(6, qRound(size.height() * 0.45)), true,
         active ? QColor(Qt::white) : kAccent);
    // This is the column colour that background() uses, not paper, because the cell sits on a
    // letter column. Change the two together, or the cell's corners will show against the column.
    return layer.flattened(QColor(232, 241, 250));
}

// 0 is an even row, 1 an odd row, and any other number the highlighted one. hoursStrip() and
// starOn() both get their row colours here, so the two cells match in one row.
QColor rowColour(int variant) {
    return variant == 0 ? kPaper : variant == 1 ? kOddRow : kHighlight;
}

QImage hoursStrip(const QSize& size, int variant) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(rowColour(variant));
    QPainter p(&img);
    // Whole-number division gives 1 pixel at a height of 31 and 2 at 62. The lower limit keeps the
    // line visible in a strip less than 31 high, where the division gives 0.
    const int line = qMax(1, size.height() / 31);
    const QColor sep = variant == 0   ? QColor(204, 218, 228)
                       : variant == 1 ? QColor(178, 214, 214)
                                      : QColor(36, 118, 168);
    p.fillRect(0, 0, line, size.height(), sep);
    return img;
}

QImage starOn(const QSize& size, const QColor& under) {
    QImage img(size, QImage::Format_RGB32);
    // The picture has no alpha channel, so the star's smooth edges are blended with this colour
    // for good. That is why each row colour needs a star picture of its own.
    img.fill(under);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    star(p, QPointF(size.width() / 2.0, size.height() / 2.0 + size.height() * 0.04),
         size.width() * 0.46, kGold, kGoldDark);
    return img;
}

QImage metro(const QSize& size) {
    const qreal u = size.height() / 12.0;
    CLayer layer(size);
    QPainter& p = layer.painter;
    // Without a pen the disc fills the frame to its edges. The red brush may stay set for the
    // letter, because drawPolyline() does not fill.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 36, 31));
    p.drawEllipse(QRectF(0, 0, size.width(), size.height()));
    p.setPen(QPen(Qt::white, 1.5 * u, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPolyline(QPolygonF{{2.8 * u, 8.8 * u},
                             {4.2 * u, 3.4 * u},
                             {6 * u, 7 * u},
                             {7.8 * u, 3.4 * u},
                             {9.2 * u, 8.8 * u}});
    return layer.flattened(kPaper);
}

// The program's icon on a transparent layer: the picture of the about box
// flattens it, the desktop's icons keep its soft edges.
QImage appIconLayer(const QSize& size) {
    const qreal u = size.height() / 32.0;
    CLayer layer(size);
    QPainter& p = layer.painter;
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(30, 136, 214));
    g.setColorAt(1, kAccentDark);
    // The one-unit inset leaves a clear margin round the plate: 1 pixel in a 32-pixel icon and 8
    // in one of 256.
    p.fillPath(roundedRect(QRectF(u, u, size.width() - 2 * u, size.height() - 2 * u), 7 * u), g);
    mapPin(p, QRectF(9 * u, 5 * u, 14 * u, 21 * u), Qt::white);
    p.fillRect(QRectF(7 * u, 26 * u, 18 * u, 2 * u), QColor(255, 255, 255, 200));
    // The painter belongs to the layer and would still be active at the return. Ending it first
    // makes sure the drawing is complete when the image is copied to the caller.
    p.end();
    return layer.image;
}

QImage appIcon(const QSize& size) {
    return flatten(appIconLayer(size), kPaper);
}

// Only the button designs look at the frame number. Any other design gives the same image for
// every frame, so a higher frame count in its table row would just repeat the picture.
QImage frameImage(D design, const QSize& size, int frame) {
    switch (design) {
    case D::StartButton:
        return wideButton(size, frame, false);
    case D::UpdateButton:
        return wideButton(size, frame, true);
    case D::BackButton:
    case D::GoButton:
    case D::MinusButton:
    case D::PlusButton:
    case D::UpButton:
    case D::DownButton:
    case D::DialButton:
        return smallButton(size, frame, design);
    case D::MapButton:
        return mapButton(size, frame);
    case D::StartPortrait:
        return background(size, true);
    // The detour through 640 x 400 is needed because background() would take 480 x 536 for
    // portrait. The scaling narrows the drawing to 0.75 and heightens it to 1.34, so the rings are
    // oval in the file and become round again on the page.
    case D::StartLandscape:
        // Drawn for the 320 x 200 area and squeezed into the 480 x 536 part
        // that the start page stretches back over that area.
        return background(QSize(640, 400), true)
            .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    case D::RubricatorPortrait:
    case D::RubricatorLandscape:
        return background(size, false);
    case D::ToggleOff:
    case D::ToggleOn:
        return toggle(size, design == D::ToggleOn);
    case D::TreeCollapsed:
    case D::TreeExpanded:
        return treeBox(size, design == D::TreeExpanded);
    case D::AllCellActive:
    case D::AllCellIdle:
        return allCell(size, design == D::AllCellActive);
    case D::HoursEven:
        return hoursStrip(size, 0);
    case D::HoursOdd:
        return hoursStrip(size, 1);
    case D::HoursHighlighted:
        return hoursStrip(size, 2);
    case D::VipEven:
        return starOn(size, rowColour(0));
    case D::VipOdd:
        return starOn(size, rowColour(1));
    case D::VipHighlighted:
        return starOn(size, rowColour(2));
    case D::HeaderRating:
        return starOn(size, kHeader);
    case D::RowEven:
    case D::RowHighlighted: {
        QImage img(size, QImage::Format_RGB32);
        img.fill(kPaper);
        return img;
    }
    case D::RowOdd: {
        QImage img(size, QImage::Format_RGB32);
        img.fill(kOddRow);
        return img;
    }
    case D::Metro:
        return metro(size);
    case D::AppIcon:
        return appIcon(size);
    }
    // The switch has no default, so a compiler that checks enum switches can point out a design
    // without a case. The null image returned here draws nothing, and the strip then keeps its
    // magenta fill in that place.
    return {};
}

} // namespace

const QList<CPictureSet::Spec>& CPictureSet::all() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Ids must be unique, since the files are named by them and a second row with the same
    // id would overwrite the first one's pictures. Rows without a last number have one frame. The
    // second size is not always twice the first: 29 x 20 goes with 58 x 39, and the toggles keep
    // 26 x 24 at both scales.
    static const QList<Spec> specs = {
        {CPictureIds::kAppIcon, D::AppIcon, {32, 32}, {64, 64}},
        // Start page: entry buttons (normal, pressed, focused) and backgrounds.
        {CPictureIds::kStartButton1, D::StartButton, {190, 25}, {380, 50}, 3},
        {CPictureIds::kStartButton2, D::StartButton, {190, 25}, {380, 50}, 3},
        {CPictureIds::kStartPortrait, D::StartPortrait, {480, 536}, {480, 536}},
        {CPictureIds::kStartLandscape, D::StartLandscape, {480, 536}, {480, 536}},
        // Rubricator.
        {CPictureIds::kRubricatorBack, D::BackButton, {47, 14}, {94, 28}, 2},
        {CPictureIds::kRubricatorGo, D::GoButton, {47, 14}, {94, 28}, 2},
        {CPictureIds::kRubricatorPortrait, D::RubricatorPortrait, {480, 536}, {480, 536}},
        {CPictureIds::kRubricatorLandscape, D::RubricatorLandscape, {640, 400}, {640, 400}},
        {CPictureIds::kToggleOff, D::ToggleOff, {26, 24}, {26, 24}},
        {CPictureIds::kToggleOn, D::ToggleOn, {26, 24}, {26, 24}},
        {CPictureIds::kAllActivePortrait1, D::AllCellActive, {36, 30}, {72, 60}},
        {CPictureIds::kAllIdlePortrait1, D::AllCellIdle, {36, 30}, {72, 60}},
        {CPictureIds::kAllActivePortrait2, D::AllCellActive, {32, 28}, {64, 56}},
        {CPictureIds::kAllIdlePortrait2, D::AllCellIdle, {32, 28}, {64, 56}},
        {CPictureIds::kAllActiveLandscape1, D::AllCellActive, {28, 19}, {56, 38}},
        {CPictureIds::kAllIdleLandscape1, D::AllCellIdle, {28, 19}, {56, 38}},
        {CPictureIds::kAllActiveLandscape2, D::AllCellActive, {29, 20}, {58, 39}},
        {CPictureIds::kAllIdleLandscape2, D::AllCellIdle, {29, 20}, {58, 39}},
        {CPictureIds::kTreeCollapsed, D::TreeCollapsed, {18, 18}, {18, 18}},
        {CPictureIds::kTreeExpanded, D::TreeExpanded, {18, 18}, {18, 18}},
        // Result grid: hours strip backings, vip icons, header rating icon,
        // row images of the list page.
        {CPictureIds::kHoursEven1, D::HoursEven, {22, 31}, {44, 62}},
        {CPictureIds::kHoursOdd1, D::HoursOdd, {22, 31}, {44, 62}},
        {CPictureIds::kHoursHighlighted1, D::HoursHighlighted, {22, 31}, {44, 62}},
        {CPictureIds::kHoursEven2, D::HoursEven, {22, 31}, {45, 62}},
        {CPictureIds::kHoursOdd2, D::HoursOdd, {22, 31}, {45, 62}},
        {CPictureIds::kHoursHighlighted2, D::HoursHighlighted, {22, 31}, {45, 62}},
        {CPictureIds::kVipEven1, D::VipEven, {21, 21}, {42, 42}},
        {CPictureIds::kVipOdd1, D::VipOdd, {21, 21}, {42, 42}},
        {CPictureIds::kVipHighlighted1, D::VipHighlighted, {21, 21}, {42, 42}},
        {CPictureIds::kVipEven2, D::VipEven, {21, 21}, {42, 42}},
        {CPictureIds::kVipOdd2, D::VipOdd, {21, 21}, {42, 42}},
        {CPictureIds::kVipHighlighted2, D::VipHighlighted, {21, 21}, {42, 42}},
        {CPictureIds::kHeaderRating1, D::HeaderRating, {17, 17}, {34, 34}},
        {CPictureIds::kHeaderRating2, D::HeaderRating, {17, 17}, {34, 34}},
        {CPictureIds::kRowEven1, D::RowEven, {1, 30}, {2, 60}},
        {CPictureIds::kRowOdd1, D::RowOdd, {1, 30}, {2, 60}},
        {CPictureIds::kRowHighlighted1, D::RowHighlighted, {1, 30}, {2, 60}},
        {CPictureIds::kRowEven2, D::RowEven, {1, 30}, {2, 60}},
        {CPictureIds::kRowOdd2, D::RowOdd, {1, 30}, {2, 60}},
        {CPictureIds::kRowHighlighted2, D::RowHighlighted, {1, 30}, {2, 60}},
        // Card: note scroll, rating, dial and map buttons; metro icon.
        {CPictureIds::kUp1, D::UpButton, {14, 12}, {28, 24}, 2},
        {CPictureIds::kUp2, D::UpButton, {14, 12}, {28, 24}, 2},
        {CPictureIds::kDown1, D::DownButton, {14, 12}, {28, 24}, 2},
        {CPictureIds::kDown2, D::DownButton, {14, 12}, {28, 24}, 2},
        {CPictureIds::kMinus1, D::MinusButton, {14, 12}, {28, 24}, 2},
        {CPictureIds::kMinus2, D::MinusButton, {14, 12}, {28, 24}, 2},
        {CPictureIds::kPlus1, D::PlusButton, {14, 12}, {28, 24}, 2},
        {CPictureIds::kPlus2, D::PlusButton, {14, 12}, {28, 24}, 2},
        {CPictureIds::kDial1, D::DialButton, {14, 12}, {28, 24}, 2},
        {CPictureIds::kDial2, D::DialButton, {14, 12}, {28, 24}, 2},
        {CPictureIds::kMap1, D::MapButton, {65, 31}, {130, 62}, 2},
        {CPictureIds::kMap2, D::MapButton, {65, 31}, {130, 62}, 2},
        {CPictureIds::kMetro1, D::Metro, {12, 12}, {24, 24}},
        {CPictureIds::kMetro2, D::Metro, {12, 12}, {24, 24}},
        // Settings dialog: the update button (normal, pressed).
        {CPictureIds::kUpdate1, D::UpdateButton, {190, 25}, {380, 50}, 2},
        {CPictureIds::kUpdate2, D::UpdateButton, {190, 25}, {380, 50}, 2},
    };
    return specs;
}

// Leaves out the flattening that appIcon() does, so the transparency survives, and settles on
// ARGB32 whatever format the layer paints in.
QImage CPictureSet::desktopIcon(int size) {
    return appIconLayer(QSize(size, size)).convertToFormat(QImage::Format_ARGB32);
}

QImage CPictureSet::render(const Spec& spec, int scale) {
    // Any scale from 2 up takes the second size and anything lower takes the first, so other
    // values do not fail.
    const QSize frame = scale >= 2 ? spec.frame2 : spec.frame1;
    // Three frames of 380 x 50 make a strip of 1140 x 50, with frame i starting at i * 380. The
    // magenta fill makes any spot that no frame covers easy to see.
    QImage strip(frame.width() * spec.frames, frame.height(), QImage::Format_RGB32);
    strip.fill(kMagenta);
    QPainter p(&strip);
    for (int i = 0; i < spec.frames; ++i)
        p.drawImage(i * frame.width(), 0, frameImage(spec.design, frame, i));
    return strip;
}
