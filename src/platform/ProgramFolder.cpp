/*
 * Decides which folder holds the databases and turns a DBPath setting into a file there. path()
 * takes the override first, then lets choose() pick between the executable's folder and the user's
 * data folder; dbPath() and dbSetting() build on its answer. Both overrides live in function-local
 * statics and the result is not cached, so a change shows in the next call.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}

QString& executableOverride() {
    static QString folder;
    return folder;
}

QString executableFolder() {
    if (!executableOverride().isEmpty())
        return executableOverride();
    // applicationDirPath() needs an application object; without one the current directory stands
    // in.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString withoutTrailingSlash(const QString& folder) {
    QString f = folder;
    // The size test keeps the root "/" from shrinking to an empty string, which would mean no
    // override.
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}
} // namespace

namespace CProgramFolder {

QString path() {
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    const QString exe = executableFolder();
    return choose(exe, isInstalledLayout(exe), QFileInfo(exe).isWritable());
}

void setOverride(const QString& folder) {
    const QString f = withoutTrailingSlash(folder);
    // Made absolute at once, so a later change of the working directory does not move the data
    // folder.
    overrideFolder() = f.isEmpty() ? QString() : QDir(f).absolutePath();
}

QString userDataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Zorvik"));
}

bool isInstalledLayout(const QString& executableFolder) {
    const QDir bin(executableFolder);
    if (bin.dirName() != QLatin1String("bin"))
        return false;
    return QFileInfo(bin.filePath(QStringLiteral("../share/applications/") +
                                  QLatin1String(kLauncherName)))
        .isFile();
}

QString choose(const QString& executableFolder, bool installed, bool writable) {
    // An installed copy uses the user's folder even when its own is writable.
    return installed || !writable ? userDataFolder() : executableFolder;
}

bool isUserDataFolder() {
    return overrideFolder().isEmpty() && path() == userDataFolder();
}

void setExecutableFolder(const QString& folder) {
    executableOverride() = withoutTrailingSlash(folder);
}

QString defaultDbPath() {
    return dbPath(QString::fromLatin1(kDefaultDbName));
}

QString dbPath(const QString& setting) {
    if (setting.isEmpty())
        return defaultDbPath();
    return QDir::cleanPath(QDir(path()).absoluteFilePath(setting));
}

QString dbSetting(const QString& stored) {
    QString name = QString::fromLatin1(kDefaultDbName);
    if (stored.isEmpty())
        return name;
    const QString file = dbPath(stored);
    QStringList defaults{defaultDbPath()};
    if (QCoreApplication::instance())
        defaults << QDir::cleanPath(
            QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name));
    // Both sides are cleaned absolute paths, so "./test.db" also matches and is kept as "test.db".
    return defaults.contains(file) ? name : stored;
}

} // namespace CProgramFolder
