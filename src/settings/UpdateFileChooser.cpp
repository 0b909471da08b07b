#include "settings/UpdateFileChooser.h"

#include <QFileDialog>
#include <QFileInfo>

QString CQtUpdateFileChooser::choose(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QString::fromLatin1(kFilter));
    dialog.setDefaultSuffix(QString::fromLatin1(kSuffix));
    if (!m_folder.isEmpty())
        dialog.setDirectory(m_folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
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

void setCurrent(IUpdateFileChooser* chooser) {
    replacement() = chooser;
}

} // namespace CUpdateFileChooser
