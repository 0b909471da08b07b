#include "platform/Launcher.h"

#include <QDesktopServices>

bool CDesktopLauncher::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

namespace {
ILauncher* g_launcher = nullptr;
}

namespace CLauncher {

ILauncher& current() {
    static CDesktopLauncher real;
    return g_launcher ? *g_launcher : real;
}

void setCurrent(ILauncher* launcher) {
    g_launcher = launcher;
}

bool isAllowed(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("tel") || scheme == QLatin1String("mailto") ||
                             scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool open(const QUrl& url) {
    if (!isAllowed(url))
        return false;
    return current().open(url);
}

} // namespace CLauncher
