#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

// Drawing helpers shared by the picture designs. Shapes are painted
// antialiased on a transparent layer; flatten() then turns the layer into
// the stored picture, with magenta wherever the background is to show.
namespace CPicturePainter {
inline const QColor kMagenta(255, 0, 255);
inline const QColor kAccent(0, 104, 180);
inline const QColor kAccentDark(0, 72, 130);
inline const QColor kInk(33, 37, 41);
inline const QColor kPaper(255, 255, 255);
inline const QColor kOddRow(216, 243, 243);
inline const QColor kHighlight(51, 153, 204);
inline const QColor kHeader(206, 223, 239);
inline const QColor kCaptionCell(214, 235, 255);
inline const QColor kGold(247, 181, 0);
inline const QColor kGoldDark(176, 120, 0);

QImage transparentLayer(const QSize& size);
// Pixels at least half covered take their colour blended over `under` (the
// colour the picture usually sits on); the rest become magenta.
QImage flatten(const QImage& layer, const QColor& under);
// An opaque copy: the layer over a solid colour.
QImage over(const QImage& layer, const QColor& under);

// A transparent layer with an antialiasing painter on it.
struct CLayer {
    explicit CLayer(const QSize& size);
    QImage flattened(const QColor& under);
    QImage opaque(const QColor& under);

    QImage image;
    QPainter painter;
};

QPainterPath roundedRect(const QRectF& r, qreal radius);
// A rounded shape in the edge colour with its inside, `border` in from the
// edge, in the face colour (Qt::NoBrush keeps it solid edge colour).
void outlined(QPainter& p, const QRectF& outer, qreal radius, qreal border, const QColor& edge,
              const QBrush& face);
void star(QPainter& p, const QPointF& centre, qreal outer, const QColor& fill,
          const QColor& outline);
void chevron(QPainter& p, const QRectF& box, bool left, const QColor& colour, qreal width);
void arrow(QPainter& p, const QRectF& box, bool up, const QColor& colour);
void plusMinus(QPainter& p, const QRectF& box, bool plus, const QColor& colour, qreal width);
void handset(QPainter& p, const QRectF& box, const QColor& colour);
void mapPin(QPainter& p, const QRectF& box, const QColor& colour);
void refresh(QPainter& p, const QRectF& box, const QColor& colour, qreal width);
void text(QPainter& p, const QRectF& box, const QString& s, int pixelSize, bool bold,
          const QColor& colour);
// A row of simple houses and towers along the bottom of a picture.
void skyline(QPainter& p, const QRectF& area, const QColor& near, const QColor& far);
} // namespace CPicturePainter
