#pragma once

#include <atomic>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>

// A disk with a fixed amount of free space under every SQLite connection of
// the process while it lives: a write that would grow the files past it
// fails as a full disk makes it fail (SQLITE_FULL, nothing written), and
// truncating or deleting a file gives its space back. Files in use before
// keep their own (real) methods. One at a time.
class CFullDisk {
public:
    explicit CFullDisk(sqlite3_int64 freeBytes) {
        s_free = freeBytes;
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "zorvik_full_disk";
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + s_real->szOsFile;
        m_vfs.xOpen = &open;
        m_vfs.xDelete = &remove;
        m_vfs.pNext = nullptr;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~CFullDisk() { sqlite3_vfs_unregister(&m_vfs); }
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

    static sqlite3_int64 freeBytes() { return s_free; }
    // How many writes the disk refused.
    static int refusals() { return s_refusals; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        const int rc = s_real->xOpen(s_real, name, f->real, flags, outFlags);
        f->base.pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
        return rc;
    }

    static int remove(sqlite3_vfs*, const char* name, int syncDir) {
        struct stat st = {};
        const sqlite3_int64 size = ::stat(name, &st) == 0 ? st.st_size : 0;
        const int rc = s_real->xDelete(s_real, name, syncDir);
        if (rc == SQLITE_OK)
            s_free += size;
        return rc;
    }

    static int close(sqlite3_file* f) {
        const int rc = real(f)->pMethods->xClose(real(f));
        f->pMethods = nullptr;
        return rc;
    }
    static int read(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
        return real(f)->pMethods->xRead(real(f), buf, amount, offset);
    }
    static int write(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
        sqlite3_int64 size = 0;
        real(f)->pMethods->xFileSize(real(f), &size);
        const sqlite3_int64 grows = offset + amount > size ? offset + amount - size : 0;
        if (grows > s_free) {
            ++s_refusals;
            return SQLITE_FULL;
        }
        const int rc = real(f)->pMethods->xWrite(real(f), buf, amount, offset);
        if (rc == SQLITE_OK)
            s_free -= grows;
        return rc;
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        sqlite3_int64 before = 0;
        real(f)->pMethods->xFileSize(real(f), &before);
        const int rc = real(f)->pMethods->xTruncate(real(f), size);
        if (rc == SQLITE_OK && size < before)
            s_free += before - size;
        return rc;
    }
    static int sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        return real(f)->pMethods->xFileSize(real(f), size);
    }
    static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
    static int unlock(sqlite3_file* f, int level) {
        return real(f)->pMethods->xUnlock(real(f), level);
    }
    static int reserved(sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
    }
    static int control(sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int characteristics(sqlite3_file* f) {
        return real(f)->pMethods->xDeviceCharacteristics(real(f));
    }

    // Version 1: rollback journals only, no shared memory and no mapping, so
    // every write goes through write().
    static constexpr sqlite3_io_methods kMethods = {
        1,     &close,  &read,     &write,   &truncate,   &sync,           &fileSize,
        &lock, &unlock, &reserved, &control, &sectorSize, &characteristics};

    static inline sqlite3_vfs* s_real = nullptr;
    static inline std::atomic<sqlite3_int64> s_free{0};
    static inline std::atomic<int> s_refusals{0};
    sqlite3_vfs m_vfs{};
};
