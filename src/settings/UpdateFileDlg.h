#pragma once

#include "shell/DeviceDialog.h"

#include <QDir>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The device's own file-open dialog for an update: the folders and the .udb
// files of one folder in a list over the whole screen, with the data folder,
// the home folder and Downloads one tap away. A tap or Enter on a folder
// opens it, Backspace goes up; Enter, a double tap, "Открыть" or the title
// strip's OK choose the file under the cursor.
class CUpdateFileDlg : public CDeviceDialog {
    Q_OBJECT
public:
    static constexpr const char* kSuffix = "udb";

    CUpdateFileDlg(QWidget* deviceScreen, const QString& startFolder);

    QString folder() const { return m_folder.absolutePath(); }
    // The chosen file's full path once the dialog was accepted.
    QString chosenPath() const { return m_chosen; }
    void openFolder(const QString& path);
    QListWidget* list() const { return m_list; }
    // Where the chooser starts when nothing was chosen before: the data
    // folder, else the home folder, else Downloads.
    static QString defaultFolder();

    void accept() override;

protected:
    void screenFollowed() override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fill();
    void activate(QListWidgetItem* item);
    void goUp();
    void layOut();
    QPushButton* addPlace(const QString& text, const QString& path, const char* name);

    QDir m_folder;
    QString m_chosen;
    QLabel* m_path = nullptr;
    QListWidget* m_list = nullptr;
    QList<QPushButton*> m_places;
    QPushButton* m_open = nullptr;
    QPushButton* m_cancel = nullptr;
};
