/*
 * Passes painting, input and button commands from a shown page's widget to its CPage, which
 * decides what they do; the window itself keeps just the back buffer. Reader queries go the same
 * way, and pageOf() leads from a widget back to the page that holds it.
 */
#include "shell/PageWindow.h"

#include "controls/GrButton.h"
#include "shell/Page.h"

#include <QKeyEvent>
#include <QPainter>

CPageWindow::CPageWindow(CPage* page, QWidget* parent) : QWidget(parent), m_page(page) {
    CAccessibleParts::install();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

int CPageWindow::accessiblePartCount() const {
    return static_cast<int>(m_page->accessibleParts().size());
}

CAccessiblePart CPageWindow::accessiblePart(int index) const {
    // The list is asked for anew on each call; an index outside it gives a default part.
    return m_page->accessibleParts().value(index);
}

CPage* CPageWindow::pageOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* pw = qobject_cast<const CPageWindow*>(w))
            return pw->m_page;
    }
    return nullptr;
}

bool CPageWindow::event(QEvent* e) {
    // At ChildAdded the child's constructor may not have finished, so the cast waits for the
    // polish. The event comes for direct children alone, and UniqueConnection keeps a repeated one
    // from delivering each command twice.
    if (e->type() == QEvent::ChildPolished)
        if (auto* button = qobject_cast<CGrButton*>(static_cast<QChildEvent*>(e)->child()))
            connect(button, &CGrButton::command, this, &CPageWindow::onControlCommand,
                    Qt::UniqueConnection);
    return QWidget::event(e);
}

// A window on its way out (hidden, not yet deleted) no longer speaks for
// its page.
void CPageWindow::onControlCommand(int id) {
    if (m_page->window() == this)
        m_page->onCommand(id);
}

void CPageWindow::paintEvent(QPaintEvent*) {
    if (m_buffer.size() != size())
        m_buffer = QImage(size(), QImage::Format_RGB32);
    // The buffer still holds the last picture, so it is filled on every paint. The inner block
    // ends its painter before the image is drawn to the screen.
    m_buffer.fill(Qt::white);
    {
        QPainter p(&m_buffer);
        m_page->paint(p);
    }
    QPainter screen(this);
    screen.drawImage(0, 0, m_buffer);
}

void CPageWindow::mousePressEvent(QMouseEvent* e) {
    m_page->mousePress(e);
}
void CPageWindow::mouseMoveEvent(QMouseEvent* e) {
    m_page->mouseMove(e);
}
void CPageWindow::mouseReleaseEvent(QMouseEvent* e) {
    m_page->mouseRelease(e);
}
void CPageWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    m_page->mouseDoubleClick(e);
}
void CPageWindow::wheelEvent(QWheelEvent* e) {
    m_page->wheel(e);
}

void CPageWindow::keyPressEvent(QKeyEvent* e) {
    if (!m_page->keyPress(e))
        QWidget::keyPressEvent(e);
}

void CPageWindow::resizeEvent(QResizeEvent*) {
    m_page->resized();
}
