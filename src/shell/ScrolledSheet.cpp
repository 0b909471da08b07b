/*
 * Keeps the scroll position of a page's tall sheet and turns bar actions, the wheel, keys and
 * focus changes into moves of it. These go through scrollTo(), which emits scrolled() for the
 * page, and then follow() sets the bar. reset() changes the position silently and leaves the bar
 * alone, so showOnBar() has to come after it.
 */
#include "shell/ScrolledSheet.h"

#include "controls/ScrollMapping.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

QScrollBar* CScrolledSheet::createBar(QWidget* window, const QString& name) {
    m_bar = new QScrollBar(Qt::Vertical, window);
    m_bar->setObjectName(name);
    connect(m_bar, &QScrollBar::actionTriggered, this, &CScrolledSheet::onBarAction);
    return m_bar;
}

void CScrolledSheet::reset(int maximum, int page, int position) {
    m_scroll.setRange(maximum, page);
    m_scroll.setPosition(position);
}

void CScrolledSheet::showOnBar(const QRect& geometry, bool reachPosition) {
    if (!m_bar)
        return;
    m_bar->setGeometry(geometry);
    const int last = m_scroll.lastPosition();
    // The range comes before the position, because QScrollBar limits its slider to the range. With
    // a last position of 100 and a position of 150, reachPosition gives 0 to 150; without it the
    // thumb would stop at 100.
    m_bar->setRange(0, reachPosition ? std::max(last, m_scroll.position()) : last);
    m_bar->setPageStep(m_scroll.page());
    m_bar->setSingleStep(CCardScroll::kLine);
    m_bar->setSliderPosition(m_scroll.position());
    m_bar->raise();
}

void CScrolledSheet::scrollTo(int position) {
    const int old = m_scroll.position();
    if (position == old)
        return;
    m_scroll.setPosition(position);
    emit scrolled(position, old);
}

void CScrolledSheet::follow() {
    if (m_bar)
        m_bar->setSliderPosition(m_scroll.position());
}

void CScrolledSheet::onBarAction(int sliderAction) {
    move(CScrollMapping::action(sliderAction));
}

void CScrolledSheet::move(CCardScroll::Action action) {
    if (m_still)
        return;
    // The thumb's own position matters only to a track.
    scrollTo(m_scroll.next(action, m_bar ? m_bar->sliderPosition() : 0));
    // When actionTriggered arrives, Qt has already moved the slider by its own step; this puts it
    // where m_scroll went.
    follow();
}

bool CScrolledSheet::wheel(QWheelEvent* event) {
    const int dy = event->angleDelta().y();
    if (dy == 0)
        return false;
    // Only the direction counts: a delta of 15 moves one line, just as 120 does.
    move(dy > 0 ? CCardScroll::LineUp : CCardScroll::LineDown);
    event->accept();
    return true;
}

bool CScrolledSheet::key(int key) {
    int position = 0;
    switch (key) {
    case Qt::Key_PageUp:
        position = m_scroll.next(CCardScroll::PageUp);
        break;
    case Qt::Key_PageDown:
        position = m_scroll.next(CCardScroll::PageDown);
        break;
    case Qt::Key_Up:
        position = m_scroll.next(CCardScroll::LineUp);
        break;
    case Qt::Key_Down:
        position = m_scroll.next(CCardScroll::LineDown);
        break;
    case Qt::Key_Home:
        position = 0;
        break;
    case Qt::Key_End:
        position = std::max(m_scroll.lastPosition(), 0);
        break;
    default:
        return false;
    }
    scrollTo(position);
    follow();
    return true;
}

void CScrolledSheet::reveal(const QRect& rect, int viewTop, int view) {
    const int now = m_scroll.position();
    int position = now;
    // With now and viewTop at 100 and view at 200, a part from 280 to 329 moves the position by
    // 329 + 1 - 300 = 30. A part from 280 to 579 would move it by 280 and lose its top, so the
    // next test sets it to 280, with the top at the view's edge.
    if (rect.bottom() >= viewTop + view)
        position += rect.bottom() + 1 - (viewTop + view);
    if (rect.top() - (position - now) < viewTop)
        position = now - (viewTop - rect.top());
    // The upper limit includes now, so a sheet already pushed past its last position is not pulled
    // back.
    position = std::clamp(position, 0, std::max(m_scroll.lastPosition(), now));
    scrollTo(position);
    follow();
}

void CScrolledSheet::paintFocusRing(QPainter& painter, const QRect& rect) {
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
}
