#pragma once

#include "platform/Launcher.h"

#include <QList>

// Records the addresses the program hands to the desktop instead of opening
// them. Installs itself for its lifetime.
class CRecordingLauncher : public ILauncher {
public:
    CRecordingLauncher() { CLauncher::setCurrent(this); }
    ~CRecordingLauncher() override { CLauncher::setCurrent(nullptr); }

    bool open(const QUrl& url) override {
        m_opened.push_back(url);
        return true;
    }
    const QList<QUrl>& opened() const { return m_opened; }

private:
    QList<QUrl> m_opened;
};
