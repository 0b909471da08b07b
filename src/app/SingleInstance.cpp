/*
 * Lets a second start find the first through a local socket named from the key. Call
 * notifyRunning() first and listen() only when it returns false, because listen() removes a name
 * it cannot take and tries once more. While listening, a message that begins with "raise" becomes
 * raiseRequested().
 */
#include "app/SingleInstance.h"

#include "platform/InstanceName.h"

#include <QLocalServer>
#include <QLocalSocket>

CSingleInstance::CSingleInstance(const QString& key, QObject* parent)
    : QObject(parent), m_name(CInstanceName::server(key)) {}

QString CSingleInstance::key(const QString& settingsFile, const QString& dataFolder) {
    return CInstanceName::key(settingsFile, dataFolder);
}

CSingleInstance::~CSingleInstance() {
    if (m_server)
        m_server->close();
}

bool CSingleInstance::notifyRunning() {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    // No connection within half a second counts as no running instance.
    if (!socket.waitForConnected(500))
        return false;
    socket.write("raise\n");
    // The write is only buffered; waiting here sends it without an event loop.
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

bool CSingleInstance::listen() {
    m_server = new QLocalServer(this);
    // Only the same user may ask this instance to come forward.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A stale socket of a crashed run: nobody answered notifyRunning().
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().startsWith("raise"))
                    emit raiseRequested();
                s->disconnectFromServer();
            });
            // The server would otherwise keep each finished socket until it is destroyed itself.
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return true;
}
