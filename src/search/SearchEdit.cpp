#include "search/SearchEdit.h"

#include "search/FieldSupport.h"

#include <QFocusEvent>

CSearchEdit::CSearchEdit(QWidget* parent)
    : QLineEdit(parent), m_colour(CFieldSupport::kUncheckedText) {
    CFieldSupport::applyColour(this, m_colour);
}

void CSearchEdit::setColour(const QColor& colour) {
    m_colour = colour;
    CFieldSupport::applyColour(this, colour);
}

void CSearchEdit::updateColour() {
    setColour(CFieldSupport::textColour(m_checkFlag));
}

void CSearchEdit::focusInEvent(QFocusEvent* event) {
    if (m_checkFlag.isTied()) {
        m_checkFlag.check();
        setColour(CFieldSupport::kCheckedText);
        CFieldSupport::repaintPage(this);
    }
    emit formStaysForKeyboard(true);
    CFieldSupport::raisePanel(this);
    QLineEdit::focusInEvent(event);
}

void CSearchEdit::focusOutEvent(QFocusEvent* event) {
    emit formStaysForKeyboard(false);
    CFieldSupport::lowerPanel(this, event);
    QLineEdit::focusOutEvent(event);
}
