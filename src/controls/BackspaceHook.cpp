#include "controls/BackspaceHook.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>

namespace {

// The one watcher of the process. It sits in front of the edit's own event
// handling, which is what lets the procedure run before the edit's change.
class CBackspaceFilter : public QObject {
public:
    // Held as a plain object: the edit may be half destroyed (already no
    // QLineEdit) when its last focus-out removes the hook.
    QPointer<QObject> m_edit;
    CBackspaceHook::Procedure m_procedure;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_edit.data() && event->type() == QEvent::KeyPress && m_procedure) {
            const auto* key = static_cast<QKeyEvent*>(event);
            auto* edit = qobject_cast<QLineEdit*>(watched);
            if (key->key() == Qt::Key_Backspace && edit)
                m_procedure(edit->cursorPosition());
        }
        return false;
    }
};

CBackspaceFilter& filter() {
    static CBackspaceFilter instance;
    return instance;
}

} // namespace

bool CBackspaceHook::install(QLineEdit* edit, Procedure procedure) {
    remove();
    if (!edit || !procedure)
        return false;
    CBackspaceFilter& f = filter();
    f.m_edit = edit;
    f.m_procedure = std::move(procedure);
    edit->installEventFilter(&f);
    return true;
}

bool CBackspaceHook::remove() {
    CBackspaceFilter& f = filter();
    if (f.m_edit)
        f.m_edit->removeEventFilter(&f);
    f.m_edit = nullptr;
    f.m_procedure = nullptr;
    return true;
}

bool CBackspaceHook::isInstalled() {
    return filter().m_edit != nullptr;
}

QLineEdit* CBackspaceHook::hookedEdit() {
    return qobject_cast<QLineEdit*>(filter().m_edit.data());
}
