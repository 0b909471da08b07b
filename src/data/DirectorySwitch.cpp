#include "data/DirectorySwitch.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char* const kFiles[] = {"local.db", "st.db", "test.db"};

QString said(const QByteArray& what, const QByteArray& path) {
    return QStringLiteral("%1 %2: %3")
        .arg(QString::fromUtf8(what), QFile::decodeName(path),
             QString::fromLocal8Bit(strerror(errno)));
}

bool syncPath(const QByteArray& path, int flags) {
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The marker names a folder beside it, by a name of our own making only.
bool validName(const QByteArray& name) {
    return name.startsWith(CDirectorySwitch::kStagingPrefix) && !name.contains('/') &&
           !name.contains('\0') && name.size() < 200;
}

// A journal left beside a file that is being replaced belongs to the old
// file: SQLite would play it back into the new one.
void dropJournals(const QByteArray& file) {
    for (const char* tail : {"-journal", "-wal", "-shm"})
        ::unlink((file + tail).constData());
}

// Moves the files that are still in staging and removes the marker and
// staging: the second half of a switch, the same whoever finishes it.
bool finish(const QByteArray& folder, const QByteArray& staging, QString* error,
            const std::function<void(int)>& step) {
    int stage = 3;
    for (const char* name : kFiles) {
        const QByteArray from = staging + '/' + name;
        const QByteArray to = folder + '/' + name;
        if (::access(from.constData(), F_OK) == 0) {
            dropJournals(to);
            if (::rename(from.constData(), to.constData()) != 0) {
                *error = said("cannot move the new directory file to", to);
                return false;
            }
        }
        if (step)
            step(stage);
        ++stage;
    }
    if (!syncPath(folder, O_RDONLY | O_DIRECTORY)) {
        *error = said("cannot write", folder);
        return false;
    }
    const QByteArray marker = folder + '/' + CDirectorySwitch::kMarker;
    if (::unlink(marker.constData()) != 0 && errno != ENOENT) {
        *error = said("cannot remove", marker);
        return false;
    }
    syncPath(folder, O_RDONLY | O_DIRECTORY);
    // What is left of staging is only the empty folder, or files that were
    // never moved because they were moved before.
    QDir(QFile::decodeName(staging)).removeRecursively();
    return true;
}

} // namespace

namespace CDirectorySwitch {

bool settle(const QByteArray& folder, QString* error) {
    const QByteArray marker = folder + '/' + kMarker;
    const int fd = ::open(marker.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return true;
        *error = said("cannot read", marker);
        return false;
    }
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    const QByteArray name = n > 0 ? QByteArray(buffer, int(n)).trimmed() : QByteArray();
    if (!validName(name)) {
        *error = QStringLiteral("%1 names no folder of a new directory: remove it if no import "
                                "into this folder is running")
                     .arg(QFile::decodeName(marker));
        return false;
    }
    return finish(folder, folder + '/' + name, error, {});
}

bool settle(const QString& folder, QString* error) {
    return settle(QFile::encodeName(folder), error);
}

bool replace(const QString& staging, const QString& folder, QString* error,
             const std::function<void(int)>& step) {
    const QByteArray dir = QFile::encodeName(folder);
    const QByteArray from = QFile::encodeName(staging);
    const QByteArray name = from.mid(from.lastIndexOf('/') + 1);
    if (!validName(name) || from != dir + '/' + name) {
        *error =
            QStringLiteral("%1 is not a folder for a new directory in %2").arg(staging, folder);
        return false;
    }
    // The new files reach the disk before anything points at them.
    for (const char* file : kFiles) {
        if (!syncPath(from + '/' + file, O_RDONLY)) {
            *error = said("cannot write", from + '/' + file);
            return false;
        }
    }
    if (!syncPath(from, O_RDONLY | O_DIRECTORY)) {
        *error = said("cannot write", from);
        return false;
    }
    if (step)
        step(1);
    const QByteArray marker = dir + '/' + kMarker;
    const QByteArray written = marker + ".new";
    const int fd = ::open(written.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = said("cannot write", written);
        return false;
    }
    const QByteArray text = name + '\n';
    const bool wrote =
        ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    // The one step that decides: before it the old directory stands, after
    // it the new one.
    if (!wrote || ::rename(written.constData(), marker.constData()) != 0 ||
        !syncPath(dir, O_RDONLY | O_DIRECTORY)) {
        *error = said("cannot write", marker);
        ::unlink(written.constData());
        ::unlink(marker.constData());
        return false;
    }
    if (step)
        step(2);
    if (!finish(dir, from, error, step))
        return false;
    if (step)
        step(6);
    return true;
}

} // namespace CDirectorySwitch
