/*
 * Sets up a framed multi-line editor that wraps at its own width, leaves Tab for moving the focus,
 * and signals focus changes after the base class handles them.
 */
#include "card/CardNoteEdit.h"

CCardNoteEdit::CCardNoteEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setFrameShape(QFrame::Box);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
}

void CCardNoteEdit::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    emit focusChanged(true);
}

void CCardNoteEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    emit focusChanged(false);
}
