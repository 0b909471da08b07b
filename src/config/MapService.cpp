/*
 * Keeps the map service's address as typed and checks it only when asked: baseUrl() reduces it to
 * scheme, host and port, and status() judges by that result.
 */
#include "config/MapService.h"

void CMapService::setDefaults() {
    m_url = QString::fromLatin1(kDefaultUrl);
    m_key = QString::fromLatin1(kDefaultKey);
}

QUrl CMapService::baseUrl() const {
    QString text = m_url.trimmed();
    if (text.isEmpty())
        return {};
    // "maps.example.org:8080" would otherwise read as a scheme and a path.
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("https://"));
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")) ||
        url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment() ||
        (!url.path().isEmpty() && url.path() != QLatin1String("/")))
        return {};
    // Built from the checked pieces, so a lone "/" path is dropped. port() is -1 when none was
    // given, and setPort(-1) leaves the port unset.
    QUrl base;
    base.setScheme(scheme);
    base.setHost(url.host());
    base.setPort(url.port());
    return base;
}

CMapService::Status CMapService::status() const {
    // baseUrl() is invalid for an empty address too, so that case has to be told apart first.
    if (m_url.trimmed().isEmpty())
        return NotConfigured;
    return baseUrl().isValid() ? Ready : Invalid;
}

CMapService CMapService::defaults() {
    CMapService s;
    s.setDefaults();
    return s;
}
