/*
 * Opens addresses through a replaceable launcher, by default the desktop's own. open and dial both
 * check the scheme with isAllowed before current() is asked for the launcher; dial also asks
 * whether the scheme has a handler and falls back to the clipboard and a message.
 */
#include "platform/Launcher.h"

#include "platform/MessageBox.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>

bool CDesktopLauncher::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool CDesktopLauncher::canOpen(const QString& scheme) {
    // The desktop's answer does not change during a run; ask it once.
    static QHash<QString, bool> known;
    if (const auto it = known.constFind(scheme); it != known.constEnd())
        return *it;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/") + scheme});
    bool found = false;
    // Blocks the caller for up to three seconds. A query that times out, fails or prints nothing
    // counts as no handler, and that answer is kept for the run too.
    if (query.waitForFinished(3000) && query.exitStatus() == QProcess::NormalExit &&
        query.exitCode() == 0)
        found = !query.readAllStandardOutput().trimmed().isEmpty();
    else
        query.kill();
    known.insert(scheme, found);
    return found;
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
    // Not owned: the launcher must outlive its use here, and nullptr brings the desktop's back.
    g_launcher = launcher;
}

bool isAllowed(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("tel") || scheme == QLatin1String("mailto") ||
                             scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("geo"));
}

bool open(const QUrl& url) {
    if (!isAllowed(url))
        return false;
    return current().open(url);
}

bool dial(QWidget* parent, const QUrl& url) {
    if (!isAllowed(url) || url.scheme().toLower() != QLatin1String("tel"))
        return false;
    if (current().canOpen(url.scheme().toLower()) && current().open(url))
        return true;
    // Reached when there is no handler or opening failed; for tel:123 the path is 123.
    const QString number = url.path();
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(number);
    CMessageBox::show(parent, QString::fromUtf8(kNoDiallerText).arg(number), IMessageBox::NoIcon);
    return false;
}

} // namespace CLauncher
