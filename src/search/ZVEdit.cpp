/*
 * Sends typing, taps and those focus gains that ticksOnFocus() accepts through tick(), the one
 * place that checks the criterion.
 */
#include "search/ZVEdit.h"

#include "search/FieldSupport.h"

#include <QFocusEvent>

CZVEdit::CZVEdit(QWidget* parent) : QLineEdit(parent) {
    // textEdited stays silent on setText(), so text placed by code does not check the criterion.
    connect(this, &QLineEdit::textEdited, this, &CZVEdit::tick);
}

void CZVEdit::tick() {
    if (!m_checkFlag.isTied())
        return;
    m_checkFlag.check();
    ticked();
    CFieldSupport::repaintPage(this);
}

void CZVEdit::focusInEvent(QFocusEvent* event) {
    if (CFieldSupport::ticksOnFocus(event))
        tick();
    CFieldSupport::raisePanel(this);
    QLineEdit::focusInEvent(event);
}

void CZVEdit::mousePressEvent(QMouseEvent* event) {
    tick();
    QLineEdit::mousePressEvent(event);
}

void CZVEdit::focusOutEvent(QFocusEvent* event) {
    CFieldSupport::lowerPanel(this, event);
    QLineEdit::focusOutEvent(event);
}
