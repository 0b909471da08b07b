/*
 * Reserves a directory folder for an import by listening on a local server name, and carries the
 * new files into it through a staging folder. The calls go in order: take(), tidy(),
 * makeStaging(), then replace() or, on failure, discard(). Tidying deletes every staging folder it
 * finds, so it must run after the folder is taken and before a new one is made.
 */
#include "ImportTarget.h"

#include "data/DirectorySwitch.h"
#include "platform/InstanceName.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

// The server name is derived from this path, so "a/../b" and "b" must come out the same.
CImportTarget::CImportTarget(const QString& dir)
    : m_dir(QDir::cleanPath(QDir(dir).absolutePath())) {}

CImportTarget::~CImportTarget() {
    if (m_server)
        m_server->close();
}

// The probe has to come before removeServer(), which would otherwise take the name away from a
// live listener.
bool CImportTarget::take() {
    const QString name =
        CInstanceName::server(CInstanceName::key(CSettingsStore::defaultFile(), m_dir));
    // Someone answering on the name has the folder open. Nothing is said to
    // it: the program is not asked to come forward.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500)) {
        probe.disconnectFromServer();
        return false;
    }
    m_server = std::make_unique<QLocalServer>();
    // Must be set before listen(), which applies it when the socket is created.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server->listen(name))
        return true;
    // A socket left by a run that was killed: nobody answered on it.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

bool CImportTarget::tidy(QString* error) {
    if (!QFileInfo(m_dir).isDir())
        return true;
    // If this fails, the staging folders are left alone, as the deletion below has not begun.
    if (!CDirectorySwitch::settle(m_dir, error))
        return false;
    const QDir dir(m_dir);
    for (const QString& left :
         dir.entryList({QLatin1String(CDirectorySwitch::kStagingPrefix) + QLatin1Char('*')},
                       QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(dir.filePath(left)).removeRecursively();
    QFile::remove(dir.filePath(QLatin1String(CDirectorySwitch::kMarker) + QStringLiteral(".new")));
    return true;
}

QString CImportTarget::makeStaging(QString* error) {
    if (!QFileInfo(m_dir).isDir()) {
        if (!QDir().mkpath(m_dir)) {
            *error = QStringLiteral("cannot create %1").arg(m_dir);
            return {};
        }
        m_made = true;
    }
    QTemporaryDir staging(QDir(m_dir).filePath(QLatin1String(CDirectorySwitch::kStagingPrefix) +
                                               QStringLiteral("XXXXXX")));
    if (!staging.isValid()) {
        *error = QStringLiteral("cannot make a temporary folder in %1").arg(m_dir);
        discard({});
        return {};
    }
    // Otherwise the folder would be deleted as this object goes out of scope; from here the caller
    // must replace() or discard() it.
    staging.setAutoRemove(false);
    return staging.path();
}

bool CImportTarget::replace(const QString& staging, QString* error,
                            const std::function<void(int)>& step) {
    return CDirectorySwitch::replace(staging, m_dir, error, step);
}

void CImportTarget::discard(const QString& staging) {
    if (!staging.isEmpty())
        QDir(staging).removeRecursively();
    // Runs after the staging folder is gone, since rmdir() removes only an empty folder.
    if (m_made)
        QDir().rmdir(m_dir);
}
