#pragma once

#include <QLineEdit>

class CInputPanel;

// The rubricator's category edit. It drops "%", calls for the input panel
// while it has the focus, and while it has the focus it watches Backspace:
// the page's type-ahead must tell a deletion from typing, because it rewrites
// the text after every change.
class CZVRubrikaEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CZVRubrikaEdit(QWidget* parent, CInputPanel* panel = nullptr);

    bool backspacePressed() const { return m_backspace; }
    // The character index under the caret when Backspace went down.
    int backspaceCaret() const { return m_caret; }
    void clearBackspace();
    // Takes the focus for letters typed on a hardware keyboard elsewhere on
    // the page: the on-screen keyboard is not wanted then.
    void focusForTyping();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CInputPanel* m_panel;
    bool m_typing = false;
    bool m_backspace = false;
    int m_caret = 0;
};
