/*
 * Converts command-line bytes to strings, and opens a path whose bytes would not survive the
 * conversion so that its descriptor can name it.
 */
#include "platform/NativePath.h"

#include <QFile>
#include <cstring>
#include <fcntl.h>

namespace {

bool isUtf8(const QByteArray& bytes) {
    // Bytes that decoding had to replace do not encode back to themselves.
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

QString descriptorPath(const QByteArray& path) {
    // Left open for the whole run on purpose: the name stands for it.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    return fd < 0 ? QString() : QStringLiteral("/proc/self/fd/%1").arg(fd);
}

} // namespace

namespace CNativePath {

QString fromArgument(const char* raw) {
    const QByteArray bytes(raw);
    if (isUtf8(bytes))
        return QFile::decodeName(bytes);
    if (QString whole = descriptorPath(bytes); !whole.isEmpty())
        return whole;
    const qsizetype slash = bytes.lastIndexOf('/');
    // Needs a non-empty folder part: a bare name or a file directly under the root goes on to the
    // lossy text.
    if (slash > 0) {
        const QByteArray last = bytes.mid(slash + 1);
        const QString folder = descriptorPath(bytes.left(slash));
        if (!folder.isEmpty() && isUtf8(last))
            return folder + QLatin1Char('/') + QFile::decodeName(last);
    }
    return QFile::decodeName(bytes);
}

QStringList arguments(int argc, char** argv) {
    QStringList out;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        const char* eq = arg[0] == '-' && arg[1] == '-' ? std::strchr(arg, '=') : nullptr;
        // Split first, since the option and its value together do not name the file.
        if (eq && !isUtf8(QByteArray(arg)))
            out << QFile::decodeName(QByteArray(arg, eq - arg + 1)) + fromArgument(eq + 1);
        else
            out << (i == 0 ? QFile::decodeName(arg) : fromArgument(arg));
    }
    return out;
}

} // namespace CNativePath
