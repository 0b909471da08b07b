#include "platform/InstanceName.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace CInstanceName {

QString key(const QString& settingsFile, const QString& dataFolder) {
    QString folder = QFileInfo(dataFolder).canonicalFilePath();
    // A folder that does not exist yet has no canonical form.
    if (folder.isEmpty())
        folder = QDir::cleanPath(QDir(dataFolder).absolutePath());
    return settingsFile + QLatin1Char('|') + folder;
}

QString server(const QString& key) {
    const QByteArray hash =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("zorvik-") + QString::fromLatin1(hash);
}

} // namespace CInstanceName
