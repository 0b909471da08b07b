#pragma once

#include <QString>
#include <chrono>

struct sqlite3;

// What every connection of the program and its tools turns off right after
// opening. Update files are SQL from wherever the user picked them, so a
// connection must not offer SQL a way into the process's memory (the
// two-argument fts3_tokenizer() takes a function pointer), into native code
// (extension loading), or into the file format itself (writable_schema,
// journal_mode=OFF and the like), nor run functions hidden in a schema.
class CConnectionHardening {
public:
    // Returns false when one of the settings did not take; the connection
    // must then not be used for SQL from outside.
    static bool apply(sqlite3* db);
    // True when every setting above is in force on the connection.
    static bool isApplied(sqlite3* db);
};

// SQLite refuses a database path longer than its file layer holds (room
// is kept for the "-journal" name beside it): such a file exists and is
// intact, yet cannot be opened, and the user must hear that rather than
// that the file is damaged.
class CDbPathLimit {
public:
    // Bytes of UTF-8 that a database path may take.
    static int maxBytes();
    // The path as SQLite sees it (absolute, symlinks resolved), in bytes.
    static int bytes(const QString& path);
    static bool tooLong(const QString& path) { return bytes(path) > maxBytes(); }
};

// How a connection waits for another program's lock: in short naps, for at
// most kLimit per wait, and not at all once the process has been asked to
// stop (a tool's SIGTERM, the update dialog's stop), so that a lock held by
// a reader that never lets go ends in "busy" or "stopped" within moments
// instead of a wait without end.
class CBusyWait {
public:
    static constexpr std::chrono::milliseconds kLimit{3000};
    static constexpr std::chrono::milliseconds kNap{10};
    // Asked from whichever thread waits: it must be async-signal-safe.
    using StopCheck = bool (*)(const void* context) noexcept;

    // Installs the wait on a connection (every CDatabase has it).
    static void install(sqlite3* db);
    // What says that waits must end now, process-wide; none by default.
    // context: what the check is asked about, handed to it.
    static void setStopCheck(StopCheck check, const void* context = nullptr) noexcept;
    static StopCheck stopCheck() noexcept;
    static const void* stopContext() noexcept;
    static bool stopRequested() noexcept;
};
