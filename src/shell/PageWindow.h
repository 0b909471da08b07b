#pragma once

#include "controls/AccessibleParts.h"

#include <QImage>
#include <QWidget>

class CPage;

// The window of a shown page: paints through a back buffer of its size
// filled with the window colour and hands input, and the commands of the
// buttons on it, to its page. A button is connected when it is polished,
// which it is before it can send anything. Its page says what of its
// drawing a reader meets.
class CPageWindow : public QWidget, public IAccessibleParts {
    Q_OBJECT
public:
    CPageWindow(CPage* page, QWidget* parent);

    // The page whose window holds the widget, or null.
    static CPage* pageOf(const QWidget* widget);

    void onControlCommand(int id);

    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }
    int accessiblePartCount() const override;
    CAccessiblePart accessiblePart(int index) const override;

protected:
    bool event(QEvent* event) override;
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
