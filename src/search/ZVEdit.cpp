#include "search/ZVEdit.h"

#include "search/FieldSupport.h"

#include <QFocusEvent>

CZVEdit::CZVEdit(QWidget* parent) : QLineEdit(parent) {}

void CZVEdit::focusInEvent(QFocusEvent* event) {
    if (m_checkFlag.isTied()) {
        m_checkFlag.check();
        CFieldSupport::repaintPage(this);
    }
    CFieldSupport::raisePanel(this);
    QLineEdit::focusInEvent(event);
}

void CZVEdit::focusOutEvent(QFocusEvent* event) {
    CFieldSupport::lowerPanel(this, event);
    QLineEdit::focusOutEvent(event);
}
