/*
 * Finds a picture by id and scale among the compiled-in files, decodes it and, on request, turns
 * its magenta into transparency. A picture that is missing or cannot be decoded comes out of
 * either load as a null image.
 */
#include "platform/Pictures.h"

#include <QFile>

QString CPictures::path(int id, int scale) {
    return scale >= 2 ? QStringLiteral(":/pictures/%1@2.png").arg(id)
                      : QStringLiteral(":/pictures/%1.png").arg(id);
}

QImage CPictures::load(int id, int scale) {
    const QString file = path(id, scale);
    if (!QFile::exists(file))
        return {};
    QImage image(file);
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage CPictures::loadMasked(int id, int scale) {
    return maskMagenta(load(id, scale));
}

QImage CPictures::maskMagenta(const QImage& image) {
    if (image.isNull())
        return {};
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // The alpha byte is masked off on both sides, as qRgb() sets it to 0xff: only the
            // colour decides.
            if ((line[x] & 0x00ffffff) == (kTransparent & 0x00ffffff))
                line[x] = 0;
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
