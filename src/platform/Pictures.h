#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

// The program's pictures by numeric resource id. Every picture exists once per
// display scale: ":/pictures/<id>.png" at scale 1 and ":/pictures/<id>@2.png"
// at scale 2. Pictures whose users take a fixed source rectangle from them
// (backgrounds, toggle boxes, tree boxes) have the same size at both scales.
// Magenta marks the pixels through which the background shows when a picture
// is copied transparently.
//
// The files are compiled into the UI library; CPictureResources::init()
// (controls/PictureResources.h) registers them and must run once before the
// first load. CGrButton and the start page do this themselves.
class CPictures {
public:
    static constexpr QRgb kTransparent = qRgb(255, 0, 255);

    static QString path(int id, int scale);
    // The picture as stored, magenta included; a null image when there is
    // none for that id (callers then draw nothing).
    static QImage load(int id, int scale);
    // The same picture with its magenta pixels made fully transparent.
    static QImage loadMasked(int id, int scale);
    static QImage maskMagenta(const QImage& image);
};
