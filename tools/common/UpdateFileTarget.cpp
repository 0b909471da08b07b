#include "UpdateFileTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// The path as the system resolves it: its nearest existing part's real
// path (symlinks resolved) with the rest of the path after it, so that a
// file or folder still to be made compares right too.
QString realPath(const QString& path) {
    QString head = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString tail;
    while (!head.isEmpty()) {
        const QString canonical = QFileInfo(head).canonicalFilePath();
        if (!canonical.isEmpty())
            return QDir::cleanPath(canonical + tail);
        const int slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            break;
        tail = head.mid(slash) + tail;
        head = head.left(slash);
    }
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool sameFile(const QString& a, const QString& b) {
    if (realPath(a) == realPath(b))
        return true;
    struct stat sa = {};
    struct stat sb = {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

namespace CUpdateFileTarget {

QString refusal(const QString& file, const QStringList& folders, bool force) {
    for (const QString& folder : folders)
        for (const char* name : {"test.db", "st.db", "local.db"}) {
            const QString own = QDir(folder).filePath(QLatin1String(name));
            if (sameFile(file, own))
                return QStringLiteral("--update-file %1 is the directory's own %2: an update file "
                                      "never replaces it")
                    .arg(file, own);
        }
    const QFileInfo info(file);
    if (info.isDir())
        return QStringLiteral("--update-file %1 is a folder").arg(file);
    if ((info.exists() || info.isSymLink()) && !force)
        return QStringLiteral("--update-file %1 exists; --force replaces it").arg(file);
    return {};
}

} // namespace CUpdateFileTarget
