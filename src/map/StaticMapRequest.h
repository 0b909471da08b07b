#pragma once

#include <QSize>
#include <QString>
#include <QUrl>

class CMapService;

// The address of one static map picture: centred on the filial, at a zoom
// level, of a picture size, with a red marker on the filial.
namespace CStaticMapRequest {
inline constexpr const char* kPathFormat = "/staticmap?center=%.6f,%.6f&zoom=%d&size=%dx%d"
                                           "&maptype=mobile&markers=%.6f,%.6f,red&key=";

// The path and query with the key at the end. A key with characters other
// than letters, digits and "-._~" is percent-encoded, so it can never add
// parameters of its own.
QString pathAndQuery(double x, double y, int zoom, const QSize& size, const QString& key);
// The whole address on the service's base; invalid when the service has no
// usable base address.
QUrl url(const CMapService& service, double x, double y, int zoom, const QSize& size);
} // namespace CStaticMapRequest
