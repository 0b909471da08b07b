#pragma once

#include "cardmodel/CardScroll.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScrollBar>

class QPainter;
class QWheelEvent;
class QWidget;

// A page that draws one tall sheet and scrolls it itself (the card, the city
// page): its position, its scroll bar in the page window, the wheel, the
// scrolling keys and the scroll that brings a focused part into view. The
// page keeps its drawing and its controls; it hears of every move through
// scrolled() and places them again.
class CScrolledSheet : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The bar of the page's new window; the window owns it.
    QScrollBar* createBar(QWidget* window, const QString& name);
    QScrollBar* bar() const { return m_bar; }

    const CCardScroll& scroll() const { return m_scroll; }
    int position() const { return m_scroll.position(); }
    int lastPosition() const { return m_scroll.lastPosition(); }
    // New range and page, and a position, without a move being told.
    void reset(int maximum, int page, int position);
    // A sheet that fits its page does not move at all.
    void setStill(bool still) { m_still = still; }

    // The bar at its place showing range, page and position. reachPosition:
    // the range reaches the position even where it lies past the last one
    // (the sheet pushed up over the on-screen keyboard).
    void showOnBar(const QRect& geometry, bool reachPosition = false);

    // Moves to a position (the bar is left as it is).
    void scrollTo(int position);
    // A scroll bar action (QAbstractSlider::SliderAction), a line, a page or
    // the thumb; the bar follows.
    void onBarAction(int sliderAction);
    void move(CCardScroll::Action action);
    // The wheel moves a line; false when it turned no way at all.
    bool wheel(QWheelEvent* event);
    // Page Up and Down, the arrows, Home and End; false for any other key.
    bool key(int key);
    // Scrolls as little as it takes to show a rectangle of the sheet, its
    // top first when it is taller than the view. viewTop: the sheet
    // co-ordinate at the top of the view; view: the view's height.
    void reveal(const QRect& rect, int viewTop, int view);

    // The dotted frame around the part of a sheet that holds the focus.
    static void paintFocusRing(QPainter& painter, const QRect& rect);

signals:
    void scrolled(int position, int old);

private:
    void follow();

    CCardScroll m_scroll;
    QPointer<QScrollBar> m_bar;
    bool m_still = false;
};
