#pragma once

#include "data/DbStatus.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

struct sqlite3;

// One row as SQLite's execute call delivers it: every value as text, or
// absent. It only looks at SQLite's buffers, so it is valid inside the row
// callback only; values are decoded when asked for.
class CDbRow {
public:
    CDbRow(int argc, char** argv, char** names);

    int count() const { return m_argc; }
    bool isNull(int i) const;
    QString text(int i) const;
    // Leading decimal digits (with an optional sign), 0 when there are none or
    // the value is absent: how the directory reads numbers from text.
    int toInt(int i) const;
    double toDouble(int i) const;
    QString name(int i) const;

private:
    int m_argc;
    char** m_argv;
    char** m_names;
};

// A single value read from the directory together with what the read came
// to: a failed read is not "no row", and neither is a fallback.
template <typename T> class CDbValue {
public:
    CDbValue() = default;
    CDbValue(CDbStatus status, T value, bool found)
        : m_status(std::move(status)), m_value(std::move(value)), m_found(found) {}

    bool ok() const { return m_status.ok(); }
    const CDbStatus& status() const { return m_status; }
    // Whether a row came back; without one the value is T's default.
    bool found() const { return ok() && m_found; }
    // The last row's first column.
    const T& value() const { return m_value; }
    // The value, or the caller's own when the read failed or found no row:
    // the caller names the fallback at the read, where it can be seen.
    T valueOr(T fallback) const { return found() ? m_value : std::move(fallback); }

private:
    CDbStatus m_status;
    T m_value{};
    bool m_found = false;
};

// The one connection of the program: the directory file as main, local.db as
// "l" and st.db as "st", always inside a standing transaction. Statements run
// with a per-row callback; a failing statement simply delivers no rows and
// stops the rest of its text. Every write reports what it came to; nothing
// here shows a dialog.
class CDatabase {
public:
    using RowCallback = std::function<void(const CDbRow&)>;

    // How long a write waits for another program's short read to end
    // before it counts as refused.
    static constexpr int kBusyTimeoutMs = 3000;

    CDatabase();
    ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Opens the main file. On failure the session stays usable: every later
    // statement fails quietly, so every list is empty.
    [[nodiscard]] bool open(const QString& path);
    // The same with the system's own bytes for the name, whatever a folder
    // is called (SQLite's own file names are such bytes).
    [[nodiscard]] bool openNative(const QByteArray& path);
    bool isOpen() const { return m_db != nullptr; }
    bool openFailed() const { return m_openFailed; }
    void close();

    // Attaches local.db and st.db from the folder, creates the user's tables
    // in local.db when they are missing, and begins the standing transaction.
    // Shows nothing: a caller with a screen shows the wait cursor itself.
    // Returns the first step that failed (a file that is no database, a
    // folder in its place, a local.db that will not take its tables).
    [[nodiscard]] CDbStatus attachDefaults(const QString& programFolder);
    // Attaches an in-memory "mem" database, once per run.
    void attachMemory();

    // The reads and statements of the program. Each returns what it came
    // to, and none may be ignored: a failed read is never "no rows".
    //
    // One or more statements; each row of them goes to onRow.
    [[nodiscard]] CDbStatus read(const QByteArray& sql, const RowCallback& onRow);
    // The last row's first column, as a number (CDbRow::toInt) or a text.
    [[nodiscard]] CDbValue<int> readInt(const QByteArray& sql);
    [[nodiscard]] CDbValue<QString> readText(const QByteArray& sql);
    // One or more statements that return no rows the caller wants.
    [[nodiscard]] CDbStatus run(const QByteArray& sql) { return read(sql, {}); }

    // Closes the standing transaction and opens the next one: every writer
    // calls this right after its statements. When the commit fails, what
    // the transaction held is rolled back and a new standing transaction is
    // opened, so the session goes on working; the failure is returned.
    [[nodiscard]] CDbStatus commit();
    // Drops what the standing transaction holds and opens a new one: a
    // write that failed halfway is never committed in part.
    void rollback();
    [[nodiscard]] CDbStatus beginStanding();
    [[nodiscard]] CDbStatus endStanding();
    // The outcome of the last statement run.
    CDbStatus lastStatus() const { return {m_lastCode, m_lastError}; }

    QString lastError() const { return m_lastError; }
    sqlite3* handle() const { return m_db; }

    // Number-only statements come from fixed ASCII formats; "%%" is a literal
    // percent sign. Any %s argument must already be trusted SQL.
    static QByteArray format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    // A typed text as one SQL string literal: enclosed in single quotes, each
    // quote doubled. NUL characters are dropped, as SQLite would cut there.
    static QString literal(const QString& text);

private:
    // sqlite3_exec with the row callback; SQLite's code, the status kept
    // for lastStatus(). Only read() hands it out, as a status.
    int execute(const QByteArray& sql, const RowCallback& onRow);

    sqlite3* m_db = nullptr;
    bool m_openFailed = false;
    bool m_memAttached = false;
    int m_lastCode = 0;
    QString m_lastError;
};
