/*
 * Accepts local connections, gathers bytes per socket until a request head is complete, notes its
 * path and answers as the current mode says. It works through signals, so the thread that owns it
 * must run an event loop. Call listen() before base(), which needs the port.
 */
#include "MapTestServer.h"

#include <QBuffer>
#include <QImage>
#include <QTcpSocket>

CMapTestServer::CMapTestServer() {
    connect(&m_server, &QTcpServer::newConnection, this, &CMapTestServer::accept);
}

CMapTestServer::~CMapTestServer() {
    // The sockets live until the QObject base deletes its children, after the members are gone;
    // aborting here closes them while the members still exist.
    for (QTcpSocket* s : std::as_const(m_sockets))
        s->abort();
}

bool CMapTestServer::listen() {
    // Port 0 lets the system pick a free one, so parallel runs do not collide.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString CMapTestServer::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

QByteArray CMapTestServer::png() {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(qRgb(0, 128, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void CMapTestServer::accept() {
    // One signal can stand for several waiting connections.
    while (QTcpSocket* s = m_server.nextPendingConnection()) {
        s->setParent(this);
        m_sockets << s;
        connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
    }
}

void CMapTestServer::serve(QTcpSocket* socket) {
    // A head may arrive in pieces; the unfinished part waits in the socket's property.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0; end = buffer.indexOf("\r\n\r\n")) {
        const QByteArray head = buffer.left(end);
        buffer.remove(0, end + 4);
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        m_paths << QString::fromLatin1(requestLine.value(1));
        QByteArray body;
        QByteArray status;
        QByteArray type;
        switch (m_mode) {
        case Silent:
            // Continues the for loop: the path is recorded, but the socket stays open without an
            // answer.
            continue;
        case Picture:
            status = "200 OK";
            type = "image/png";
            body = png();
            break;
        case ServerError:
            status = "500 Internal Server Error";
            type = "text/plain";
            body = "broken";
            break;
        }
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the pending answer is written, unlike abort().
        socket->disconnectFromHost();
    }
    // Also clears consumed requests, which would otherwise be served again.
    socket->setProperty("buffer", buffer);
}
