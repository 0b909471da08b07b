#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}
} // namespace

namespace CProgramFolder {

QString path() {
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setOverride(const QString& folder) {
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    overrideFolder() = f.isEmpty() ? QString() : QDir(f).absolutePath();
}

QString defaultDbPath() { return dbPath(QString::fromLatin1(kDefaultDbName)); }

QString dbPath(const QString& setting) {
    if (setting.isEmpty())
        return defaultDbPath();
    return QDir::cleanPath(QDir(path()).absoluteFilePath(setting));
}

QString dbSetting(const QString& stored) {
    const QString name = QString::fromLatin1(kDefaultDbName);
    if (stored.isEmpty())
        return name;
    const QString file = dbPath(stored);
    QStringList defaults{defaultDbPath()};
    if (QCoreApplication::instance())
        defaults << QDir::cleanPath(
            QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name));
    return defaults.contains(file) ? name : stored;
}

} // namespace CProgramFolder
