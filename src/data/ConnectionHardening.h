#pragma once

#include <QString>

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
