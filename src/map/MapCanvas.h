#pragma once

#include "mapdraw/MapRenderer.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

// The map dialog's viewer when the directory has its own street map: the
// picture drawn at the viewer's own size and the display scale, redrawn at
// each zoom; a drag or the arrow keys move the ground under it. A zoom keeps
// the marker where it stands on the screen, or brings it to the centre when
// it was off the screen; recentre() brings it back to the centre.
class CMapCanvas : public QWidget {
    Q_OBJECT
public:
    CMapCanvas(const CMapRenderer& renderer, int scale, QWidget* parent);

    // The filial's place: the centre and the marker.
    void setPlace(double lat, double lon);
    void setZoom(int zoom);
    void recentre();
    // The ground moved by a number of device pixels.
    void pan(double dx, double dy);
    // Where the marker stands on the picture, in pixels from its top left.
    QPointF markerPoint() const;
    bool markerShown() const;
    const CMapView& view() const { return m_view; }
    // The picture as last drawn, and what went into it.
    const QImage& picture() const { return m_picture; }
    const CMapRenderer::Drawn& drawn() const { return m_drawn; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void redraw();

    const CMapRenderer& m_renderer;
    CMapView m_view;
    QImage m_picture;
    CMapRenderer::Drawn m_drawn;
    QPoint m_dragFrom;
    bool m_dragging = false;
};
