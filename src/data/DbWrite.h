#pragma once

#include "data/DbStatus.h"

#include <QByteArray>

class CDatabase;
class CStatement;

// One write of the session: its statements, then the commit. The first
// statement that fails ends the write: nothing after it runs, and finish()
// rolls the whole write back instead of committing a part of it, so a
// journal row never goes without its change or a change without its row.
class CDbWrite {
public:
    explicit CDbWrite(CDatabase& db);

    // A statement that must succeed.
    void exec(const QByteArray& sql);
    // A statement whose table may not exist (a rubric without its list
    // table): only a refusal of the files ends the write.
    void execIfTable(const QByteArray& sql);
    void run(CStatement& statement);
    // A value the write depends on (whether a row exists, how many there
    // are): when the read fails the write fails with it, rather than
    // acting on the fallback and adding a row twice. The last row's first
    // column is taken; without a row the value stays as it was.
    // The write keeps the failure (finish() returns it), so the answer may
    // go unused where nothing else depends on it.
    bool readInt(const QByteArray& sql, int& value);

    bool failed() const { return !m_status.ok(); }
    // Commits when every statement succeeded. Otherwise, or when the commit
    // itself fails, the write is rolled back; either way the standing
    // transaction is open again afterwards. Returns what stopped the write.
    [[nodiscard]] CDbStatus finish();

private:
    void take(const CDbStatus& status, bool tolerateMissingTable);

    CDatabase& m_db;
    CDbStatus m_status;
};
