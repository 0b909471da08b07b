#pragma once

#include <QString>
#include <QUrl>

// Hands an address to the desktop's dialler, mailer or browser. Only tel:,
// mailto:, http: and https: addresses built by the program ever get here;
// nothing passes through a shell.
class ILauncher {
public:
    virtual ~ILauncher() = default;
    virtual bool open(const QUrl& url) = 0;
};

class CDesktopLauncher : public ILauncher {
public:
    bool open(const QUrl& url) override;
};

namespace CLauncher {
ILauncher& current();
void setCurrent(ILauncher* launcher);
// Refuses any scheme but the four above.
bool open(const QUrl& url);
bool isAllowed(const QUrl& url);
} // namespace CLauncher
