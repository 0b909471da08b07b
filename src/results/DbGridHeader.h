#pragma once

#include <QWidget>

class CDbGridPainter;

// The grid's column header: the header colour, a bold title centred in each
// column (the rating icon over the rating column). Taps on it do nothing and
// its items are sized only by the list page.
class CDbGridHeader : public QWidget {
    Q_OBJECT
public:
    CDbGridHeader(CDbGridPainter& painter, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CDbGridPainter& m_painter;
};
