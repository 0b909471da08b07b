/*
 * Ties the name field to its criterion: a tap, typing or some ways of gaining the focus check it,
 * recolour the text and repaint the page. Gaining the focus may also raise the on-screen keyboard
 * and losing it may lower it, each announced by a signal first.
 */
#include "search/SearchEdit.h"

#include "search/FieldSupport.h"

#include <QFocusEvent>

CSearchEdit::CSearchEdit(QWidget* parent)
    : QLineEdit(parent), m_colour(CFieldSupport::kUncheckedText) {
    CFieldSupport::applyColour(this, m_colour);
    // textEdited comes only from user input, so a setText() while the form is restored does not
    // check the criterion.
    connect(this, &QLineEdit::textEdited, this, &CSearchEdit::tick);
}

void CSearchEdit::tick() {
    if (!m_checkFlag.isTied())
        return;
    m_checkFlag.check();
    setColour(CFieldSupport::kCheckedText);
    CFieldSupport::repaintPage(this);
}

void CSearchEdit::setColour(const QColor& colour) {
    m_colour = colour;
    CFieldSupport::applyColour(this, colour);
}

void CSearchEdit::updateColour() {
    setColour(CFieldSupport::textColour(m_checkFlag));
}

void CSearchEdit::focusInEvent(QFocusEvent* event) {
    if (CFieldSupport::ticksOnFocus(event))
        tick();
    emit formStaysForKeyboard(true);
    CFieldSupport::raisePanel(this);
    QLineEdit::focusInEvent(event);
}

void CSearchEdit::mousePressEvent(QMouseEvent* event) {
    tick();
    QLineEdit::mousePressEvent(event);
}

void CSearchEdit::focusOutEvent(QFocusEvent* event) {
    emit formStaysForKeyboard(false);
    CFieldSupport::lowerPanel(this, event);
    QLineEdit::focusOutEvent(event);
}
