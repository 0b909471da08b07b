#pragma once

#include "controls/CommandTarget.h"

#include <QImage>
#include <QWidget>

class CPage;

// The window of a shown page: paints through a back buffer of its size
// filled with the window colour and hands input, and the commands of the
// buttons on it, to its page.
class CPageWindow : public QWidget, public ICommandTarget {
    Q_OBJECT
public:
    CPageWindow(CPage* page, QWidget* parent);

    // The page whose window holds the widget, or null.
    static CPage* pageOf(const QWidget* widget);

    void onControlCommand(int id) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CPage* m_page;
    QImage m_buffer;
};
