/*
 * Shows the sheet in a widget and feeds wheel, bar and taps back to it. A paint runs render(),
 * where the sheet lays out and draws into m_buffer, copies the buffer to the screen, and ends with
 * afterRender(), which fits the bar to the height and position the sheet arrived at. Scrolling and
 * tapping change the sheet and ask for another paint; hit tests and the reader's parts use the
 * rectangles of the last one.
 */
#include "rubricator/StaticTreeCtrl.h"

#include "platform/TapAndHold.h"
#include "rubricator/TreeNode.h"
#include "rubricator/TreeSheet.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

CStaticTreeCtrl::CStaticTreeCtrl(CTreeSheet& sheet, QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_bar(new QScrollBar(Qt::Vertical, this)),
      m_hold(new CTapAndHold(this)) {
    CAccessibleParts::install();
    setObjectName(QStringLiteral("rubricatorTree"));
    setAccessibleName(QStringLiteral("Рубрики"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_bar->setObjectName(QStringLiteral("rubricatorTreeScroll"));
    m_bar->hide();
    connect(m_bar, &QScrollBar::valueChanged, this, &CStaticTreeCtrl::barMoved);
    connect(m_hold, &CTapAndHold::held, this, &CStaticTreeCtrl::heldAt);
    placeBar();
}

void CStaticTreeCtrl::setHandlers(PushHistory push, OpenList open) {
    m_push = std::move(push);
    m_open = std::move(open);
}

bool CStaticTreeCtrl::scrollBarShown() const {
    // isHidden() gives the bar's own state even while the window is not on screen, when
    // isVisible() would be false.
    return !m_bar->isHidden();
}

QSize CStaticTreeCtrl::clientSize() const {
    const int bar = scrollBarShown() ? m_bar->width() : 0;
    return QSize(std::max(0, width() - bar), height());
}

void CStaticTreeCtrl::placeBar() {
    const int w = m_sheet.metrics().barWidth;
    m_bar->setGeometry(width() - w, 0, w, height());
}

// --- painting --------------------------------------------------------------------

void CStaticTreeCtrl::render() {
    m_renderedFrom = m_sheet.scrollPosition();
    const QSize client = clientSize();
    // QPainter cannot work on a null image, so an empty client still gets a buffer of at least one
    // pixel each way.
    if (m_buffer.size() != client)
        m_buffer = QImage(client.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_buffer.fill(Qt::white);
    QPainter p(&m_buffer);
    m_sheet.paint(p, client);
    // The selection moves by the page's keys and by taps; the reader follows
    // it once it is laid out.
    if (m_sheet.selected() != m_toldSelected) {
        m_toldSelected = m_sheet.selected();
        int index = 0;
        for (const CTreeNode* n = m_sheet.firstLaidOut(); n && n != m_toldSelected; n = n->m_below)
            ++index;
        if (m_toldSelected && m_toldSelected->m_laidOut)
            CAccessibleParts::notifyFocus(this, index);
    }
}

// --- the reader's tree -------------------------------------------------------------

int CStaticTreeCtrl::accessiblePartCount() const {
    int n = 0;
    for (const CTreeNode* node = m_sheet.firstLaidOut(); node; node = node->m_below)
        ++n;
    return n;
}

CAccessiblePart CStaticTreeCtrl::accessiblePart(int index) const {
    const CTreeNode* node = m_sheet.firstLaidOut();
    for (int i = 0; node && i < index; ++i)
        node = node->m_below;
    CAccessiblePart part;
    if (!node)
        return part;
    part.role = QAccessible::TreeItem;
    part.name = node->m_name;
    part.rect = node->m_hitRect;
    part.state.selectable = true;
    part.state.focusable = true;
    part.state.selected = part.state.focused = node == m_sheet.selected();
    if (node->hasBox(m_sheet.mode())) {
        part.state.expandable = true;
        part.state.expanded = node->m_expanded;
        part.state.collapsed = !node->m_expanded;
    }
    // The interface makes this method const, but a press changes the sheet. The lambda keeps plain
    // pointers, so it may be called only while the control and the node exist.
    auto* self = const_cast<CStaticTreeCtrl*>(this);
    // Where the node stands when pressed: a scroll may have moved it.
    part.press = [self, node] { self->tapAt(node->m_hitRect.center()); };
    return part;
}

void CStaticTreeCtrl::afterRender() {
    // The paint may have brought the position back within shorter content;
    // the bar follows it.
    if (m_sheet.scrollPosition() != m_renderedFrom && m_sheet.contentHeight() == m_storedHeight) {
        updateScrollBar();
        return;
    }
    if (m_sheet.contentHeight() == m_storedHeight)
        return;
    // Stored before the repaint is asked for: the next round finds the same height and returns, so
    // the repaints do not go on without end.
    m_storedHeight = m_sheet.contentHeight();
    const bool wasShown = scrollBarShown();
    updateScrollBar();
    // The bar takes its width from the client area: draw again for the other
    // width.
    if (wasShown != scrollBarShown())
        update();
}

void CStaticTreeCtrl::paintEvent(QPaintEvent*) {
    render();
    QPainter screen(this);
    screen.fillRect(rect(), Qt::white);
    screen.drawImage(0, 0, m_buffer);
    screen.end();
    afterRender();
}

void CStaticTreeCtrl::paintNow() {
    render();
    afterRender();
    update();
}

void CStaticTreeCtrl::resizeEvent(QResizeEvent*) {
    placeBar();
    if (!m_updatingBar)
        updateScrollBar();
}

// --- scrolling -------------------------------------------------------------------

void CStaticTreeCtrl::updateScrollBar() {
    m_updatingBar = true;
    const int clientHeight = height();
    if (m_sheet.scrollBarNeeded(clientHeight)) {
        // setRange() can clamp the bar's old value and would report it to barMoved(); the interim
        // value must not reach the sheet.
        const QSignalBlocker block(m_bar);
        // The sheet may stand a little beyond the bar's limit after a scroll into view. With limit
        // 200 and position 203 the range ends at 203; otherwise the bar would show 200 for a sheet
        // at 203.
        const int limit = std::max(m_sheet.scrollLimit(clientHeight), m_sheet.scrollPosition());
        m_bar->setRange(0, limit);
        m_bar->setPageStep(clientHeight);
        m_bar->setSingleStep(m_sheet.lineHeight());
        m_bar->setValue(m_sheet.scrollPosition());
        m_bar->show();
    } else {
        m_bar->hide();
    }
    m_updatingBar = false;
}

void CStaticTreeCtrl::barMoved(int value) {
    if (m_updatingBar)
        return;
    m_sheet.setScrollPosition(value);
    update();
}

void CStaticTreeCtrl::setScrollPosition(int position) {
    m_sheet.setScrollPosition(position);
    updateScrollBar();
    update();
}

void CStaticTreeCtrl::lineMove(int lines) {
    const int limit = m_sheet.scrollLimit(height());
    const int position =
        std::clamp(m_sheet.scrollPosition() + lines * m_sheet.lineHeight(), 0, std::max(0, limit));
    setScrollPosition(position);
}

void CStaticTreeCtrl::wheelEvent(QWheelEvent* event) {
    lineMove(event->angleDelta().y() <= 0 ? 1 : -1);
    event->accept();
}

void CStaticTreeCtrl::scrollIntoView(const CTreeNode* node, bool belowRule, bool aboveRule) {
    m_sheet.scrollIntoView(node, height(), belowRule, aboveRule);
    paintNow();
    // Needed although paintNow() ends with afterRender(): the position changed before render()
    // noted it in m_renderedFrom, so with an unchanged height afterRender() sees no difference and
    // leaves the bar where it was.
    updateScrollBar();
}

// --- taps ------------------------------------------------------------------------

void CStaticTreeCtrl::mousePressEvent(QMouseEvent* event) {
    m_holdHandled = false;
    event->accept();
}

void CStaticTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // A hold has already acted on the node, so the release that ends it must not count as a tap
    // too.
    if (event->button() != Qt::LeftButton || m_holdHandled) {
        event->accept();
        return;
    }
    tapAt(event->position().toPoint());
    m_holdHandled = false;
    event->accept();
}

void CStaticTreeCtrl::tapAt(const QPoint& point) {
    CTreeNode* node = m_sheet.hitTest(point);
    if (!node)
        return;
    CTreeNode* previous = m_sheet.selected();
    m_sheet.setSelected(node);
    update();
    // In brand mode a rubric with m_brandCount 2 has one brand and is toggled; with 1 it has none,
    // so the tap opens its list. A toggle leaves no history entry.
    if (node->isRubric() && node->childrenShown(m_sheet.mode())) {
        node->m_expanded = !node->m_expanded;
        return;
    }
    if (m_push)
        m_push(previous);
    if (m_open)
        m_open(node);
}

void CStaticTreeCtrl::heldAt(const QPoint& point) {
    // Set before the hit test, so a hold on empty space also swallows its release. Unlike a tap, a
    // hold opens the list even of a rubric that could expand.
    m_holdHandled = true;
    CTreeNode* node = m_sheet.hitTest(point);
    if (!node)
        return;
    CTreeNode* previous = m_sheet.selected();
    if (m_push)
        m_push(previous);
    m_sheet.setSelected(node);
    update();
    if (m_open)
        m_open(node);
}
