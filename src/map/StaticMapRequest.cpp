/*
 * Formats the numbers into a path, appends the encoded key and joins the result to the service's
 * base.
 */
#include "map/StaticMapRequest.h"

#include "config/MapService.h"

namespace CStaticMapRequest {

// The key stays out of the format, where its percent signs would be read as conversions.
QString pathAndQuery(double x, double y, int zoom, const QSize& size, const QString& key) {
    // asprintf writes numbers in the C locale: always a decimal point.
    return QString::asprintf(kPathFormat, x, y, zoom, size.width(), size.height(), x, y) +
           QString::fromLatin1(key.toUtf8().toPercentEncoding());
}

QUrl url(const CMapService& service, double x, double y, int zoom, const QSize& size) {
    const QUrl base = service.baseUrl();
    if (!base.isValid())
        return {};
    return QUrl(base.toString(QUrl::FullyEncoded) + pathAndQuery(x, y, zoom, size, service.m_key),
                QUrl::StrictMode);
}

} // namespace CStaticMapRequest
