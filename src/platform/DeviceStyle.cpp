/*
 * Draws the program's controls through Qt's Fusion style at the device's scale, and keeps pop-ups
 * within the device screen. install() sets up one style object and one event filter for the
 * application; later calls change only the scale and fonts. Fusion does most of the drawing with
 * the metrics enlarged here, while arrows are left out of its work and drawn by drawArrow(). The
 * filter asks CPopupBounds for the permitted area and for the corrected rectangle.
 */
#include "platform/DeviceStyle.h"

#include "platform/AppFonts.h"
#include "platform/DeviceScreen.h"
#include "platform/Display.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QToolTip>
#include <QWidget>

namespace {
// Cell height of the system font at scale 1: Tahoma of about 12 pixels em.
constexpr int kSystemFontCell = 14;
// A menu item's check box side at scale 1. Fusion sizes the box from the
// item's check column (its icon width) less a margin of 3.5 pixels each side,
// and keeps that column about 20 pixels wide whatever the scale.
constexpr int kMenuCheckBox = 14;
constexpr int kMenuCheckMargins = 7;
constexpr int kMenuCheckColumn = 20;

// Keeps every pop-up window (menus, drop-down lists, hints) inside the device
// screen, however the platform placed it.
class CPopupKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    // Sees the events of the whole application, so it drops the unwanted types first. It returns
    // false on every path, as the widget must still get its own event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::Move)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow())
            return false;
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Popup && type != Qt::ToolTip)
            return false;
        // Without a device screen there is nothing to fit into, and the pop-up stays where it was
        // placed.
        const QRect bounds = CPopupBounds::deviceRect(w);
        if (bounds.isEmpty())
            return false;
        const QRect now = w->geometry();
        const QRect inside = CPopupBounds::fitted(now, bounds);
        // Setting the geometry can send another Move. That one finds the rectangle already fitted
        // and changes nothing, which ends the round.
        if (inside != now)
            w->setGeometry(inside);
        return false;
    }
};

// Lists the metrics that pixelMetric() multiplies by the scale; the others keep Fusion's value.
bool scaled(QStyle::PixelMetric metric) {
    switch (metric) {
    case QStyle::PM_ScrollBarExtent:
    case QStyle::PM_ScrollBarSliderMin:
    case QStyle::PM_SliderThickness:
    case QStyle::PM_SliderControlThickness:
    case QStyle::PM_SliderLength:
    case QStyle::PM_SliderTickmarkOffset:
    case QStyle::PM_MenuHMargin:
    case QStyle::PM_MenuVMargin:
    case QStyle::PM_MenuPanelWidth:
    case QStyle::PM_MenuScrollerHeight:
    case QStyle::PM_IndicatorWidth:
    case QStyle::PM_IndicatorHeight:
    case QStyle::PM_SmallIconSize:
    case QStyle::PM_ToolTipLabelFrameWidth:
        return true;
    default:
        return false;
    }
}

// NoArrow stands for every primitive that isn't an arrow, and drawPrimitive() hands those on to
// Fusion.
Qt::ArrowType arrowOf(QStyle::PrimitiveElement element) {
    switch (element) {
    case QStyle::PE_IndicatorArrowUp:
        return Qt::UpArrow;
    case QStyle::PE_IndicatorArrowDown:
        return Qt::DownArrow;
    case QStyle::PE_IndicatorArrowLeft:
        return Qt::LeftArrow;
    case QStyle::PE_IndicatorArrowRight:
        return Qt::RightArrow;
    default:
        return Qt::NoArrow;
    }
}
} // namespace

// QProxyStyle takes ownership of the Fusion style made here.
CDeviceStyle::CDeviceStyle(int scale)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))),
      m_scale(CDisplay::clampedScale(scale)) {}

// At scale 2 the cell height asked for is 28 pixels.
QFont CDeviceStyle::systemFont(int scale) {
    return CAppFonts::tahoma(kSystemFontCell * scale);
}

// A style that is already installed is changed in place. This keeps a second event filter from
// being added at each change of scale.
void CDeviceStyle::install(int scale) {
    if (auto* style = qobject_cast<CDeviceStyle*>(QApplication::style())) {
        style->m_scale = CDisplay::clampedScale(scale);
    } else {
        QApplication::setStyle(new CDeviceStyle(scale));
        qApp->installEventFilter(new CPopupKeeper(qApp));
    }
    QApplication::setFont(systemFont(scale));
    // Hints have a font of their own, which QApplication::setFont() doesn't stand in for.
    QToolTip::setFont(systemFont(scale));
}

// Fusion asks for its metrics through the proxy, so the scaled values also steer its own drawing
// and layout. A listed metric of 14 becomes 28 at scale 2.
int CDeviceStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    return scaled(metric) ? base * scale() : base;
}

int CDeviceStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    // Zero makes a combo box drop a plain list instead of a menu-like pop-up laid over the box.
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// Centres a triangle on the rectangle, whose size has no effect on the arrow's. At scale 1 a down
// arrow in a 16 x 16 rectangle at the origin has its corners at (4.5, 6), (11.5, 6) and (8, 10).
void CDeviceStyle::drawArrow(QPainter* painter, Qt::ArrowType type, const QRect& rect,
                             const QColor& colour) const {
    // Fusion's arrow is 7 x 4 pixels at scale 1.
    const qreal half = 3.5 * scale();
    const qreal depth = 4.0 * scale();
    // Taken in floating point, because QRect::center() rounds to a whole pixel and would shift the
    // arrow in a rectangle of even size.
    const QPointF c = QRectF(rect).center();
    QPolygonF poly;
    switch (type) {
    case Qt::UpArrow:
        poly << QPointF(c.x() - half, c.y() + depth / 2) << QPointF(c.x() + half, c.y() + depth / 2)
             << QPointF(c.x(), c.y() - depth / 2);
        break;
    case Qt::DownArrow:
        poly << QPointF(c.x() - half, c.y() - depth / 2) << QPointF(c.x() + half, c.y() - depth / 2)
             << QPointF(c.x(), c.y() + depth / 2);
        break;
    case Qt::LeftArrow:
        poly << QPointF(c.x() + depth / 2, c.y() - half) << QPointF(c.x() + depth / 2, c.y() + half)
             << QPointF(c.x() - depth / 2, c.y());
        break;
    case Qt::RightArrow:
        poly << QPointF(c.x() - depth / 2, c.y() - half) << QPointF(c.x() - depth / 2, c.y() + half)
             << QPointF(c.x() + depth / 2, c.y());
        break;
    default:
        return;
    }
    // The caller's pen, brush and antialiasing come back afterwards; the button frames in
    // drawComplexControl() are drawn with the same painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawPolygon(poly);
    painter->restore();
}

void CDeviceStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    // One arrow at both scales: Fusion's own arrows are small pictures that
    // differ from the drawn ones.
    const Qt::ArrowType arrow = arrowOf(element);
    if (arrow != Qt::NoArrow) {
        drawArrow(painter, arrow, option->rect, option->palette.color(QPalette::ButtonText));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void CDeviceStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        item && element == CE_MenuItem && scale() >= 2) {
        // The option is const, so a copy carries the wider column. At scale 2 it is at least 14 *
        // 2 + 7 = 35 pixels, which leaves a box of 28 after Fusion's margins. A column already
        // wider for its icons is kept.
        QStyleOptionMenuItem wide(*item);
        wide.maxIconWidth = qMax(wide.maxIconWidth, kMenuCheckBox * scale() + kMenuCheckMargins);
        QProxyStyle::drawControl(element, &wide, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize CDeviceStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& size, const QWidget* widget) const {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    // Makes room for the check column that drawControl() widens: 20 more pixels at scale 2.
    // Without it the item's text would have less space than was measured for it.
    if (type == CT_MenuItem && scale() >= 2)
        result.rwidth() += kMenuCheckColumn * (scale() - 1);
    return result;
}

void CDeviceStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    // Fusion draws the arrows of these two as pictures of a fixed size; they
    // are left out of its drawing and drawn here at the scale's size, so
    // every arrow of the program looks the same.
    if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        bar && control == CC_ScrollBar) {
        QStyleOptionSlider copy(*bar);
        const SubControls buttons = SC_ScrollBarAddLine | SC_ScrollBarSubLine;
        // Only the copy loses the two buttons. The loop below tests the original, which still says
        // whether they were asked for.
        copy.subControls &= ~buttons;
        QProxyStyle::drawComplexControl(control, &copy, painter, widget);
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const QColor colour = bar->palette.color(QPalette::ButtonText);
        const QColor frame = bar->palette.color(QPalette::Mid);
        for (const SubControl sc : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
            if (!(bar->subControls & sc))
                continue;
            const QRect r = subControlRect(control, bar, sc, widget);
            // The sunken state belongs to the whole bar, so the active part is checked too;
            // otherwise pressing the slider would darken both buttons.
            const bool down = (bar->activeSubControls & sc) && (bar->state & State_Sunken);
            painter->fillRect(r, bar->palette.color(down ? QPalette::Mid : QPalette::Button));
            painter->setPen(frame);
            // One pixel less each way, because drawRect() with a thin pen covers a pixel beyond
            // the width and height.
            painter->drawRect(r.adjusted(0, 0, -1, -1));
            const Qt::ArrowType type = sc == SC_ScrollBarSubLine
                                           ? (horizontal ? Qt::LeftArrow : Qt::UpArrow)
                                           : (horizontal ? Qt::RightArrow : Qt::DownArrow);
            drawArrow(painter, type, r, colour);
        }
        return;
    }
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        combo && control == CC_ComboBox) {
        QStyleOptionComboBox copy(*combo);
        copy.subControls &= ~SC_ComboBoxArrow;
        QProxyStyle::drawComplexControl(control, &copy, painter, widget);
        // Again the original option decides, as the arrow was cleared from the copy.
        if (combo->subControls & SC_ComboBoxArrow)
            drawArrow(painter, Qt::DownArrow,
                      subControlRect(control, combo, SC_ComboBoxArrow, widget),
                      combo->palette.color(QPalette::ButtonText));
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

namespace CPopupBounds {

// Returns global co-ordinates. A pop-up without a device screen among its parents uses that of the
// active window; an empty rectangle means that neither has one.
QRect deviceRect(const QWidget* widget) {
    const CDeviceScreen* screen = CDeviceScreen::of(widget);
    if (!screen)
        screen = CDeviceScreen::of(QApplication::activeWindow());
    return screen ? screen->metrics().screenRect : QRect();
}

// Shrinks first and moves afterwards, so that pulling in one edge can't push the opposite one out.
// With bounds 240 wide from 0, a rectangle 100 wide at 200 moves to 140, and one 300 wide becomes
// 240 wide at 0. A rectangle already inside comes back unchanged, and CPopupKeeper relies on that
// to stop.
QRect fitted(const QRect& rect, const QRect& bounds) {
    QRect r(rect.topLeft(), rect.size().boundedTo(bounds.size()));
    if (r.right() > bounds.right())
        r.moveRight(bounds.right());
    if (r.bottom() > bounds.bottom())
        r.moveBottom(bounds.bottom());
    if (r.left() < bounds.left())
        r.moveLeft(bounds.left());
    if (r.top() < bounds.top())
        r.moveTop(bounds.top());
    return r;
}

} // namespace CPopupBounds
