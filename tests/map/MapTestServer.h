#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A static-map service on 127.0.0.1 for the map tests: it records the path
// and query of every request and answers with a small PNG, with a server
// error, or not at all (for the time-out).
class CMapTestServer : public QObject {
    Q_OBJECT
public:
    enum Mode { Picture, ServerError, Silent };

    CMapTestServer();
    ~CMapTestServer() override;

    bool listen();
    // "http://127.0.0.1:<port>".
    QString base() const;
    void setMode(Mode mode) { m_mode = mode; }
    const QStringList& paths() const { return m_paths; }
    static QByteArray png();

private:
    void accept();
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    Mode m_mode = Picture;
    QStringList m_paths;
    QList<QTcpSocket*> m_sockets;
};
