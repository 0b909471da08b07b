#pragma once

#include "update/UpdateFile.h"

#include <QFile>
#include <QString>
#include <QStringList>

// Update files for tests, written as the format has them.
inline QString writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

inline QString writeUpdate(const QString& path, const QStringList& lines) {
    return writeBytes(path, CUpdateFile::encode(lines));
}
