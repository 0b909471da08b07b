#pragma once

#include <QProxyStyle>
#include <QRect>

class QWidget;

// The platform's own controls at the display scale: scroll bars, sliders,
// list arrows, menus and hints keep their scale-1 look at scale 1 and are
// drawn twice as large at scale 2. Drop-down lists open below their control
// instead of over it, as the handheld's lists do.
class CDeviceStyle : public QProxyStyle {
    Q_OBJECT
public:
    CDeviceStyle();

    // Makes this the application's style (once) and gives the application,
    // its menus and hints the system font of the current scale; pop-ups are
    // kept inside the device screen from then on.
    static void install();
    // The font of the platform's menus, hints and unstyled controls.
    static QFont systemFont();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;

    // A filled arrow of the scale's size centred in a rectangle.
    static void drawArrow(QPainter* painter, Qt::ArrowType type, const QRect& rect,
                          const QColor& colour);
};

// Where pop-ups may appear: the device screen of the main window.
namespace CPopupBounds {
void setDeviceScreen(QWidget* screen);
// The device screen in global co-ordinates; empty before there is one.
QRect deviceRect();
// The rectangle moved (and, when larger, cut) so that it lies inside bounds.
QRect fitted(const QRect& rect, const QRect& bounds);
} // namespace CPopupBounds
