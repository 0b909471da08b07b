#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// Hands an address to the desktop's dialler, mailer, browser or map. Only
// tel:, mailto:, http:, https: and geo: addresses built by the program get here;
// nothing passes through a shell.
class ILauncher {
public:
    virtual ~ILauncher() = default;
    virtual bool open(const QUrl& url) = 0;
    // Whether the desktop has a program for addresses of this scheme.
    virtual bool canOpen(const QString& scheme) {
        Q_UNUSED(scheme);
        return true;
    }
};

class CDesktopLauncher : public ILauncher {
public:
    bool open(const QUrl& url) override;
    bool canOpen(const QString& scheme) override;
};

namespace CLauncher {
ILauncher& current();
void setCurrent(ILauncher* launcher);
// Refuses any scheme but the five above.
bool open(const QUrl& url);
bool isAllowed(const QUrl& url);
// Dials a tel: address. A desktop without a dialler gets the number on its
// clipboard instead, and the user is told so.
bool dial(QWidget* parent, const QUrl& url);
inline constexpr const char* kNoDiallerText =
    "На этом компьютере нет программы для звонков. Номер скопирован: %1";
} // namespace CLauncher
