#include "rubricator/ZVRubrikaEdit.h"

#include "controls/BackspaceHook.h"
#include "platform/InputPanel.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

CZVRubrikaEdit::CZVRubrikaEdit(QWidget* parent, CInputPanel* panel)
    : QLineEdit(parent), m_panel(panel) {}

void CZVRubrikaEdit::clearBackspace() {
    m_backspace = false;
    m_caret = 0;
}

void CZVRubrikaEdit::keyPressEvent(QKeyEvent* event) {
    // "%" would turn the typed prefix into a pattern of its own.
    if (event->text() == QLatin1String("%")) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    // Any change the key made has been reported by now; a Backspace that
    // changed nothing (an empty edit, the caret at the start) must not turn
    // the next typed letter into a deletion.
    clearBackspace();
}

void CZVRubrikaEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (event->commitString().contains(QLatin1Char('%'))) {
        QString rest = event->commitString();
        rest.remove(QLatin1Char('%'));
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(rest, event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&filtered);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void CZVRubrikaEdit::focusForTyping() {
    m_typing = true;
    setFocus(Qt::OtherFocusReason);
    m_typing = false;
}

void CZVRubrikaEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (m_panel && !m_typing)
        m_panel->raisePanel();
    CBackspaceHook::install(this, [this](int caret) {
        m_backspace = true;
        m_caret = caret;
    });
}

void CZVRubrikaEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (m_panel)
        m_panel->lowerPanel();
    if (CBackspaceHook::hookedEdit() == this)
        CBackspaceHook::remove();
}
