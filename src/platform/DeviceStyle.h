#pragma once

#include <QProxyStyle>
#include <QRect>

class QWidget;

// The platform's own controls at the display scale: scroll bars, sliders,
// list arrows, menus and hints keep their scale-1 look at scale 1 and are
// drawn twice as large at scale 2. Drop-down lists open below their control
// instead of over it, as the handheld's lists do.
//
// The style is the application's, so its scale is the one the program was
// started at; the windows themselves take theirs from their device screen.
class CDeviceStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit CDeviceStyle(int scale);

    // Makes this the application's style (once; a later call changes its
    // scale) and gives the application, its menus and hints the system font
    // of the scale; pop-ups are kept inside the device screen from then on.
    static void install(int scale);
    // The font of the platform's menus, hints and unstyled controls.
    static QFont systemFont(int scale);
    int scale() const { return m_scale; }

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
    void drawArrow(QPainter* painter, Qt::ArrowType type, const QRect& rect,
                   const QColor& colour) const;

private:
    int m_scale;
};

// Where pop-ups may appear: the device screen they are opened over.
namespace CPopupBounds {
// The device screen of a widget, or else of the active window, in global
// co-ordinates; empty when neither has one.
QRect deviceRect(const QWidget* widget);
// The rectangle moved (and, when larger, cut) so that it lies inside bounds.
QRect fitted(const QRect& rect, const QRect& bounds);
} // namespace CPopupBounds
