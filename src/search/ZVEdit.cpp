#include "search/ZVEdit.h"

#include "search/FieldSupport.h"

#include <QFocusEvent>

CZVEdit::CZVEdit(QWidget* parent) : QLineEdit(parent) {}

void CZVEdit::focusInEvent(QFocusEvent* event) {
    if (m_checkFlag) {
        *m_checkFlag = 1;
        CFieldSupport::repaintPage(this);
    }
    CFieldSupport::raisePanel(this);
    QLineEdit::focusInEvent(event);
}

void CZVEdit::focusOutEvent(QFocusEvent* event) {
    CFieldSupport::lowerPanel(this, event);
    QLineEdit::focusOutEvent(event);
}
