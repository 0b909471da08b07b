/*
 * Paints simple shapes and icons with QPainter and turns the result into opaque pictures. A design
 * creates a CLayer, hands its painter to the shape functions, and finishes with flattened() or
 * opaque(), which ends the painter, so no shape can follow. Shapes take their geometry in the
 * caller's coordinates and derive their inner proportions from it, which lets one design serve
 * several sizes. Those that change pen, brush or font save and restore the painter, so the order
 * of calls decides only what covers what.
 */
#include "PicturePainter.h"

#include "platform/AppFonts.h"

#include <QPainter>
#include <QtMath>

namespace CPicturePainter {

QImage transparentLayer(const QSize& size) {
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill, leftovers would show wherever
    // nothing is painted.
    layer.fill(Qt::transparent);
    return layer;
}

QImage flatten(const QImage& layer, const QColor& under) {
    // Brought out of the premultiplied form first: there the channels already contain the alpha,
    // and the blend below would apply it a second time.
    QImage src = layer.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    const QRgb magenta = kMagenta.rgb();
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(in[x]);
            // The result has no alpha, so each pixel is decided one way: 127 becomes magenta, 128
            // is blended and stays visible.
            if (a < 128) {
                o[x] = magenta;
                continue;
            }
            // Adding 127 rounds to the nearest value instead of down: c = 103 over u = 255 with a
            // = 200 gives 34625 + 127 = 34752, and divided by 255 that is 136, not 135.
            const auto mix = [a](int c, int u) { return (c * a + u * (255 - a) + 127) / 255; };
            o[x] = qRgb(mix(qRed(in[x]), under.red()), mix(qGreen(in[x]), under.green()),
                        mix(qBlue(in[x]), under.blue()));
        }
    }
    return out;
}

// Unlike flatten(), blends every level of alpha, so soft edges survive and no magenta is brought
// in.
QImage over(const QImage& layer, const QColor& under) {
    QImage out(layer.size(), QImage::Format_RGB32);
    out.fill(under);
    QPainter p(&out);
    p.drawImage(0, 0, layer);
    return out;
}

// The painter opens on the image, so image has to stay declared before painter in the struct:
// members are built in that order.
CLayer::CLayer(const QSize& size) : image(transparentLayer(size)), painter(&image) {
    painter.setRenderHint(QPainter::Antialiasing);
}

QImage CLayer::flattened(const QColor& under) {
    // The painter has to be finished before the image is read.
    painter.end();
    return flatten(image, under);
}

QImage CLayer::opaque(const QColor& under) {
    painter.end();
    return over(image, under);
}

void outlined(QPainter& p, const QRectF& outer, qreal radius, qreal border, const QColor& edge,
              const QBrush& face) {
    // The border is what remains of the full edge-coloured shape once the smaller face is painted
    // over it, so a translucent face lets the edge colour through. The inner radius shrinks with
    // the inset to keep the border even round the corners: radius 6 with border 1 gives 5.
    p.fillPath(roundedRect(outer, radius), edge);
    if (face.style() != Qt::NoBrush)
        p.fillPath(roundedRect(outer.adjusted(border, border, -border, -border), radius - border),
                   face);
}

QPainterPath roundedRect(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void star(QPainter& p, const QPointF& c, qreal outer, const QColor& fill, const QColor& outline) {
    QPolygonF poly;
    // Ten corners, 36 degrees apart, alternate between the outer and this inner radius. The first
    // lies at -90 degrees, which is straight up because y grows downwards.
    const qreal inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2) ? inner : outer;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        poly << QPointF(c.x() + r * qCos(a), c.y() + r * qSin(a));
    }
    p.save();
    // An eighth of the radius but at least 1: 16 gives 2, and 6 gives 1. The pen is centred on the
    // edge, so the outline reaches half its width beyond it.
    p.setPen(QPen(outline, qMax(1.0, outer / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPolygon(poly);
    p.restore();
}

void chevron(QPainter& p, const QRectF& b, bool left, const QColor& colour, qreal width) {
    p.save();
    // Round caps and joins reach half the pen width outside b, so the caller has to leave that
    // margin.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal tipX = left ? b.left() : b.right();
    const qreal tailX = left ? b.right() : b.left();
    p.drawPolyline(QPolygonF{{tailX, b.top()}, {tipX, b.center().y()}, {tailX, b.bottom()}});
    p.restore();
}

void arrow(QPainter& p, const QRectF& b, bool up, const QColor& colour) {
    const qreal tipY = up ? b.top() : b.bottom();
    const qreal baseY = up ? b.bottom() : b.top();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{{b.left(), baseY}, {b.center().x(), tipY}, {b.right(), baseY}});
    p.restore();
}

void plusMinus(QPainter& p, const QRectF& b, bool plus, const QColor& colour, qreal width) {
    p.save();
    // Flat caps end the strokes exactly at the edges of b.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(b.left(), b.center().y()), QPointF(b.right(), b.center().y()));
    if (plus)
        p.drawLine(QPointF(b.center().x(), b.top()), QPointF(b.center().x(), b.bottom()));
    p.restore();
}

void handset(QPainter& p, const QRectF& b, const QColor& colour) {
    // A receiver seen from the side: a thick quarter ring bowed towards the
    // lower left, its ear piece at the top and its mouth piece at the right,
    // each a pad across the ring's end. Drawn this plainly it still reads as
    // a telephone in a dozen pixels, where a slanted outline turns into a
    // curled arrow.
    p.save();
    // The shape is laid out in a unit square, scaled to the largest square that fits and centred
    // in b, so an oblong box does not distort it: 20x12 gives a side of 12, set in 4 from the
    // left.
    const qreal side = qMin(b.width(), b.height());
    const QPointF o(b.center().x() - side / 2, b.center().y() - side / 2);
    const auto at = [&](qreal x, qreal y) { return o + QPointF(x * side, y * side); };
    const QPointF centre = at(0.85, 0.15);
    const qreal radius = side * 0.6;
    p.setPen(QPen(colour, side * 0.24, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from the right. From 180 over 90
    // degrees the ring runs from (0.25, 0.15) to (0.85, 0.75) in unit coordinates, and the two
    // pads are placed around these ends.
    p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 180 * 16,
              90 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const qreal round = side * 0.08;
    // The ear piece across the ring's upper end, the mouth piece across its
    // right end.
    p.drawRoundedRect(QRectF(at(0.05, 0.02), at(0.45, 0.3)), round, round);
    p.drawRoundedRect(QRectF(at(0.7, 0.55), at(0.98, 0.95)), round, round);
    p.restore();
}

void mapPin(QPainter& p, const QRectF& b, const QColor& colour) {
    p.save();
    const qreal r = b.width() / 2;
    QPainterPath pin;
    pin.moveTo(b.center().x(), b.bottom());
    // Starting from the tip, arcTo() first adds a line to the lower left of the circle (210
    // degrees), then runs clockwise over the top to the lower right (-30). Closing the path draws
    // the other flank back to the tip.
    pin.arcTo(QRectF(b.left(), b.top(), 2 * r, 2 * r), 210, -240);
    pin.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(pin);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(b.center().x(), b.top() + r), r * 0.4, r * 0.4);
    p.restore();
}

void refresh(QPainter& p, const QRectF& b, const QColor& colour, qreal width) {
    p.save();
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Leaves a gap of 80 degrees, from 340 round to 60. The head below sits at the 60 degree end;
    // its position uses half the width for both axes, so b has to be square for the two to meet.
    p.drawArc(b, 60 * 16, 280 * 16);
    const qreal r = b.width() / 2;
    const QPointF end(b.center().x() + r * qCos(qDegreesToRadians(60.0)),
                      b.center().y() - r * qSin(qDegreesToRadians(60.0)));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const qreal h = width * 2.2;
    p.drawPolygon(QPolygonF{{end.x() - h, end.y() - h * 0.9},
                            {end.x() + h * 0.9, end.y() - h * 0.2},
                            {end.x() - h * 0.2, end.y() + h * 0.9}});
    p.restore();
}

void text(QPainter& p, const QRectF& box, const QString& s, int pixelSize, bool bold,
          const QColor& colour) {
    p.save();
    p.setFont(CAppFonts::tahomaEm(pixelSize, bold));
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, s);
    p.restore();
}

void skyline(QPainter& p, const QRectF& a, const QColor& near, const QColor& far) {
    // Fixed proportions so both scales and both orientations show the same town.
    struct Block {
        // Fractions of the area: x and w of its width, h of its height, measured up from the
        // bottom. In an area 200 wide and 100 high, {0.43, 0.08, 0.55} stands 86 from the left, 16
        // wide and 55 high. Keep x + w within 1, or a block passes the right edge.
        qreal x, w, h;
    };
    static const Block back[] = {{0.00, 0.10, 0.55}, {0.08, 0.07, 0.85}, {0.17, 0.12, 0.45},
                                 {0.30, 0.06, 1.00}, {0.38, 0.10, 0.60}, {0.50, 0.08, 0.75},
                                 {0.60, 0.12, 0.50}, {0.73, 0.07, 0.90}, {0.82, 0.10, 0.55},
                                 {0.92, 0.08, 0.70}};
    static const Block front[] = {{0.02, 0.12, 0.35}, {0.16, 0.09, 0.50}, {0.27, 0.14, 0.30},
                                  {0.43, 0.08, 0.55}, {0.53, 0.13, 0.32}, {0.68, 0.09, 0.45},
                                  {0.79, 0.13, 0.28}, {0.93, 0.07, 0.40}};
    p.save();
    p.setPen(Qt::NoPen);
    // The far row goes first, so that the lower near row covers its feet.
    p.setBrush(far);
    for (const Block& b : back)
        p.drawRect(QRectF(a.left() + b.x * a.width(), a.bottom() - b.h * a.height(),
                          b.w * a.width(), b.h * a.height()));
    p.setBrush(near);
    for (const Block& b : front)
        p.drawRect(QRectF(a.left() + b.x * a.width(), a.bottom() - b.h * a.height(),
                          b.w * a.width(), b.h * a.height()));
    p.restore();
}

} // namespace CPicturePainter
