/*
 * Shows a rendered map as one stored picture and lets mouse and keys move it. Changes of place,
 * zoom or centre go into m_view, and redraw() then renders the picture anew at the widget's size
 * for paintEvent() to copy out. Panning moves the centre and leaves the marker's place alone, so
 * recentre() can return to it.
 */
#include "map/MapCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CMapCanvas::CMapCanvas(const CMapRenderer& renderer, int scale, QWidget* parent)
    : QWidget(parent), m_renderer(renderer) {
    m_view.scale = scale >= 2 ? 2 : 1;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMapCanvas::setPlace(double lat, double lon) {
    m_view.centre = m_view.markerAt = MapModel::fromLatLon(lat, lon);
    redraw();
}

void CMapCanvas::setZoom(int zoom) {
    if (zoom == m_view.zoom && !m_picture.isNull())
        return;
    // The marker's offset from the centre in pixels stays what it was; one
    // that was off the screen comes back to the centre.
    const bool shown = markerShown();
    // Taken before the zoom changes, since markerPoint() depends on it. In a view 200 wide with
    // the marker at 150 the offset is 50: the centre goes onto the marker, is panned by -50, and
    // the marker stands at 150 again.
    const QPointF offset = markerPoint() - QPointF(width() / 2.0, height() / 2.0);
    m_view.zoom = zoom;
    m_view.centre = m_view.markerAt;
    if (shown)
        m_view.pan(-offset.x(), -offset.y());
    redraw();
}

void CMapCanvas::recentre() {
    m_view.centre = m_view.markerAt;
    redraw();
}

void CMapCanvas::pan(double dx, double dy) {
    m_view.pan(dx, dy);
    redraw();
}

QPointF CMapCanvas::markerPoint() const {
    const double unit = m_view.unit();
    // With a unit of 2, a marker 300 to the right of the centre in a view 200 wide lands at 100 +
    // 150 = 250, which markerShown() counts as off the screen.
    return QPointF(width() / 2.0 + (m_view.markerAt.x - m_view.centre.x) / unit,
                   height() / 2.0 + (m_view.markerAt.y - m_view.centre.y) / unit);
}

bool CMapCanvas::markerShown() const {
    return QRectF(0, 0, width(), height()).contains(markerPoint());
}

void CMapCanvas::redraw() {
    m_view.size = size();
    // Without a size nothing is rendered; m_view keeps place and zoom until resizeEvent() draws
    // them.
    if (m_view.size.isEmpty())
        return;
    m_picture = m_renderer.render(m_view, &m_drawn);
    update();
}

void CMapCanvas::paintEvent(QPaintEvent*) {
    if (m_picture.size() != size())
        redraw();
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

void CMapCanvas::resizeEvent(QResizeEvent*) {
    redraw();
}

void CMapCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_dragFrom = event->position().toPoint();
    setFocus(Qt::MouseFocusReason);
}

void CMapCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    const QPoint moved = at - m_dragFrom;
    if (moved.isNull())
        return;
    // Moving the start along makes each pan cover only the last step: from 100 to 110 and then 125
    // pans by -10 and -15.
    m_dragFrom = at;
    // The ground follows the pen.
    m_view.pan(-moved.x(), -moved.y());
    redraw();
}

void CMapCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void CMapCanvas::keyPressEvent(QKeyEvent* event) {
    // A quarter of the view per key press.
    const double dx = width() / 4.0;
    const double dy = height() / 4.0;
    switch (event->key()) {
    case Qt::Key_Left:
        m_view.pan(-dx, 0);
        break;
    case Qt::Key_Right:
        m_view.pan(dx, 0);
        break;
    case Qt::Key_Up:
        m_view.pan(0, -dy);
        break;
    case Qt::Key_Down:
        m_view.pan(0, dy);
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    redraw();
}
