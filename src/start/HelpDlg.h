#pragma once

#include "shell/DeviceDialog.h"

class QTextBrowser;

// The help page over the device screen: every page of the program with its
// keys, the update and where the directory lives. The arrows and PageUp/PageDown
// scroll it; OK or Escape close it.
class CHelpDlg : public CDeviceDialog {
    Q_OBJECT
public:
    // dataFolder: the folder of the directory files, shown on the page.
    CHelpDlg(QWidget* deviceScreen, const QString& dataFolder);

    QTextBrowser* text() const { return m_text; }
    static QString html(const QString& dataFolder);

protected:
    void screenFollowed() override;

private:
    QTextBrowser* m_text = nullptr;
};
