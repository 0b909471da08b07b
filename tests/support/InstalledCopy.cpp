/*
 * Redirects XDG_DATA_HOME and the program folder lookup to temporary directories for the object's
 * lifetime. Both settings are process-wide, so one object should live at a time.
 */
#include "InstalledCopy.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>

CInstalledCopy::CInstalledCopy(bool withLauncher) : m_oldData(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", m_xdg.path().toUtf8());
    const QDir root(m_prefix.path());
    root.mkpath(QStringLiteral("bin"));
    if (withLauncher) {
        root.mkpath(QStringLiteral("share/applications"));
        QFile launcher(root.filePath(QStringLiteral("share/applications/") +
                                     QLatin1String(CProgramFolder::kLauncherName)));
        launcher.open(QIODevice::WriteOnly);
    }
    CProgramFolder::setExecutableFolder(bin());
    CProgramFolder::setOverride(QString());
}

CInstalledCopy::~CInstalledCopy() {
    CProgramFolder::setExecutableFolder(QString());
    // A null value means the variable was unset; one set to an empty string comes back non-null
    // and is restored as empty.
    if (m_oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_oldData);
}

QString CInstalledCopy::bin() const {
    return QDir(m_prefix.path()).filePath(QStringLiteral("bin"));
}

QString CInstalledCopy::userFolder() const {
    return QDir(m_xdg.path()).filePath(QStringLiteral("Zorvik"));
}
