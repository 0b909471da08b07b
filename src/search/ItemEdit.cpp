/*
 * Feeds the keys pressed in the edit part to the list one character at a time, bypassing
 * QLineEdit's own editing. The focus and mouse handlers let QLineEdit act first and then call
 * highlightPrefix, since the base class may move the caret or the selection.
 */
#include "search/ItemEdit.h"

#include "search/TypeAhead.h"
#include "search/TypeAheadCombo.h"

#include <QKeyEvent>

namespace {
// At scale 1: room between the list's frame and the first letter, so that
// neither a letter's ink nor the highlighted prefix touches the frame.
constexpr int kTextInset = 2;
} // namespace

CItemEdit::CItemEdit(CTypeAheadCombo* list, const QString* prefix, QWidget* parent)
    : QLineEdit(parent), m_list(list), m_prefix(prefix) {
    setScale(1);
}

void CItemEdit::setScale(int scale) {
    setTextMargins(kTextInset * scale, 0, 0, 0);
}

void CItemEdit::highlightPrefix() {
    // The shorter length wins, so a 3-character prefix over a 2-character text selects 2; with no
    // prefix or no text the caret goes to the start.
    const int n = m_prefix ? static_cast<int>(qMin(m_prefix->size(), text().size())) : 0;
    if (n > 0)
        setSelection(0, n);
    else
        setCursorPosition(0);
}

void CItemEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        QLineEdit::keyPressEvent(event);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // The list and the page decide what these keys do.
        event->ignore();
        return;
    default:
        break;
    }
    // Stays null for a key without one printable character, such as F5; the list is then not
    // called, yet the event is accepted and goes no further.
    QChar c;
    if (event->key() == Qt::Key_Backspace)
        c = CTypeAhead::kBackspace;
    else if (event->text().size() == 1 && event->text()[0].isPrint())
        c = event->text()[0];
    if (!c.isNull() && m_list)
        m_list->typeChar(c);
    event->accept();
}

void CItemEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    highlightPrefix();
}

void CItemEdit::mousePressEvent(QMouseEvent* event) {
    if (m_list)
        m_list->tapped();
    QLineEdit::mousePressEvent(event);
    highlightPrefix();
}

void CItemEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    highlightPrefix();
}

void CItemEdit::mouseMoveEvent(QMouseEvent* event) {
    QLineEdit::mouseMoveEvent(event);
    highlightPrefix();
}

void CItemEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    highlightPrefix();
}
