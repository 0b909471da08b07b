/*
 * Runs the file dialog for an update and keeps one replaceable chooser for the whole program. The
 * real chooser is built on the first current() call, even when a replacement is set.
 */
#include "settings/UpdateFileChooser.h"

#include "settings/UpdateFileDlg.h"

#include <QFileInfo>
#include <QWidget>

QString CQtUpdateFileChooser::choose(QWidget* parent) {
    // Over a device dialog the chooser covers the same device screen.
    auto* over = qobject_cast<CDeviceDialog*>(parent);
    CUpdateFileDlg dialog(over && over->deviceScreen() ? over->deviceScreen() : parent, m_folder);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.chosenPath().isEmpty();
    if (parent && parent->window()->isVisible())
        parent->window()->activateWindow();
    if (!chosen)
        return {};
    QString path = QFileInfo(dialog.chosenPath()).absoluteFilePath();
    // Stored just for a confirmed choice, so a cancelled dialog leaves the next start folder as it
    // was.
    m_folder = QFileInfo(path).absolutePath();
    return path;
}

namespace {
IUpdateFileChooser*& replacement() {
    static IUpdateFileChooser* chooser = nullptr;
    return chooser;
}
} // namespace

namespace CUpdateFileChooser {

IUpdateFileChooser& current() {
    static CQtUpdateFileChooser real;
    return replacement() ? *replacement() : real;
}

// The pointer is kept without taking ownership, so the chooser must outlive its use.
void setCurrent(IUpdateFileChooser* chooser) {
    replacement() = chooser;
}

} // namespace CUpdateFileChooser
