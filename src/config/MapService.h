#pragma once

#include <QString>
#include <QUrl>

// The static-map web service the map dialog fetches its pictures from: a
// base address (scheme and host, optionally a port) and the key the service
// wants. Both are settings ("MapServiceUrl" and "MapServiceKey" under
// Global). The key goes only to an https address unless the setting itself
// names plain http, and it is never logged, shown or put into a message.
class CMapService {
public:
    static constexpr const char* kDefaultUrl = "https://maps.google.com";
    static constexpr const char* kDefaultKey =
        "Qz3rTw8uVx1yBn6mKj0hLg5fDs2aPo9iUe4wRt7yXc1vBz8nMq3l_w6jHe0gFd5sAp2oIu9yTr4eWq7zXv3bNm";

    enum Status {
        Ready,         // a usable base address
        NotConfigured, // no address set
        Invalid,       // an address that is not scheme, host and port
    };

    QString m_url;
    QString m_key;

    void setDefaults();
    static CMapService defaults();
    Status status() const;
    // The scheme, host and port requests go to; invalid unless Ready. An
    // address without a scheme is an https one.
    QUrl baseUrl() const;
};
