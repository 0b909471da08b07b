#include "app/PageWindow.h"

#include "app/Page.h"

#include <QKeyEvent>
#include <QPainter>

CPageWindow::CPageWindow(CPage* page, QWidget* parent) : QWidget(parent), m_page(page) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void CPageWindow::paintEvent(QPaintEvent*) {
    if (m_buffer.size() != size())
        m_buffer = QImage(size(), QImage::Format_RGB32);
    m_buffer.fill(Qt::white);
    {
        QPainter p(&m_buffer);
        m_page->paint(p);
    }
    QPainter screen(this);
    screen.drawImage(0, 0, m_buffer);
}

void CPageWindow::mousePressEvent(QMouseEvent* e) { m_page->mousePress(e); }
void CPageWindow::mouseMoveEvent(QMouseEvent* e) { m_page->mouseMove(e); }
void CPageWindow::mouseReleaseEvent(QMouseEvent* e) { m_page->mouseRelease(e); }
void CPageWindow::mouseDoubleClickEvent(QMouseEvent* e) { m_page->mouseDoubleClick(e); }
void CPageWindow::wheelEvent(QWheelEvent* e) { m_page->wheel(e); }

void CPageWindow::keyPressEvent(QKeyEvent* e) {
    if (!m_page->keyPress(e))
        QWidget::keyPressEvent(e);
}

void CPageWindow::resizeEvent(QResizeEvent*) { m_page->resized(); }
