#pragma once

#include <functional>

class QLineEdit;

// Lets a completing edit learn of a Backspace, and where its caret was, before
// the edit changes its text and reports the change. The edit installs the hook
// when it gains the focus and removes it when it loses the focus; only one
// hook exists at a time, so installing a hook drops any hook held before.
//
// The hook watches the key events that reach the edit, from the hardware
// keyboard and from the on-screen keyboard alike. Its procedure runs on the
// interface thread when Backspace goes down, before the edit sees the key;
// the key then goes on to the edit unchanged. Every other event passes.
//
//   void CMyEdit::focusInEvent(QFocusEvent* e) {
//       QLineEdit::focusInEvent(e);
//       CBackspaceHook::install(this, [this](int caret) { m_backspace = true; m_caret = caret; });
//   }
//   void CMyEdit::focusOutEvent(QFocusEvent* e) {
//       QLineEdit::focusOutEvent(e);
//       CBackspaceHook::remove();
//   }
class CBackspaceHook {
public:
    // caret: the character index under the caret as Backspace goes down.
    using Procedure = std::function<void(int caret)>;

    // Watches edit with procedure. Returns false (and holds no hook) when the
    // edit or the procedure is missing.
    static bool install(QLineEdit* edit, Procedure procedure);
    // Drops the hook; removing when none is held does nothing. Returns true.
    static bool remove();

    static bool isInstalled();
    // The edit the hook watches, or nullptr.
    static QLineEdit* hookedEdit();
};
