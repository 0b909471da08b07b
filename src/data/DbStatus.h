#pragma once

#include <QString>

// What a statement that writes, or ends a transaction, came to: SQLite's
// result code and message. A write counts as done only when this is ok.
struct CDbStatus {
    int code = 0; // SQLITE_OK
    QString message;

    bool ok() const { return code == 0; }
    // Another program holds the files past the busy timeout: a reader
    // that keeps its transaction open, or another writer.
    bool busy() const;
    // The files would not take the write at all (held by another program,
    // disk full, read-only, an I/O error), as opposed to a statement that is
    // wrong in itself: nothing further can be written now.
    bool refused() const;
    // The cause in the user's words, to finish a message with.
    QString cause() const;
};
