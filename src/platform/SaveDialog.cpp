/*
 * Sends each question for a save name to the dialog given to setCurrent(), or to the desktop's
 * when none is set.
 */
#include "platform/SaveDialog.h"

#include <QFileDialog>

QString CDesktopSaveDialog::saveFileName(QWidget* parent, const QString& title,
                                         const QString& suggested, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

namespace CSaveDialog {

namespace {
ISaveDialog* g_current = nullptr;
} // namespace

ISaveDialog& current() {
    static CDesktopSaveDialog desktop;
    return g_current ? *g_current : desktop;
}

void setCurrent(ISaveDialog* dialog) {
    // Only the pointer is kept: the dialog must outlive its use here.
    g_current = dialog;
}

} // namespace CSaveDialog
