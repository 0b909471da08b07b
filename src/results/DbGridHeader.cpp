/*
 * Hands all header drawing to a painter it keeps only by reference, and accepts each press,
 * release and double click so that Qt does not pass them on to the parent.
 */
#include "results/DbGridHeader.h"

#include "results/DbGridPainter.h"

#include <QMouseEvent>
#include <QPainter>

CDbGridHeader::CDbGridHeader(CDbGridPainter& painter, QWidget* parent)
    : QWidget(parent), m_painter(painter) {
    setObjectName(QStringLiteral("listGridHeader"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CDbGridHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    m_painter.paintHeader(p, width());
}

void CDbGridHeader::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void CDbGridHeader::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void CDbGridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}
