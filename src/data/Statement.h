#pragma once

#include "data/DbStatus.h"

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

class CDatabase;

// A prepared statement with bound parameters: the way typed text reaches
// SQLite as one literal, whatever characters it holds.
class CStatement {
public:
    CStatement(CDatabase& db, const QByteArray& sql);
    CStatement(sqlite3* db, const QByteArray& sql);
    ~CStatement();
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;

    bool isValid() const { return m_stmt != nullptr; }

    // Parameters count from 1, as in SQLite.
    CStatement& bind(int index, const QString& text);
    CStatement& bind(int index, int value);
    CStatement& bind(int index, qint64 value);
    CStatement& bind(int index, double value);
    CStatement& bindNull(int index);

    // True while a row is available. False at the end and on a failure
    // alike: failed() tells them apart once the rows stop.
    [[nodiscard]] bool step();
    // Runs to the end; true when the statement completed without error.
    [[nodiscard]] bool run();
    // The statement did not prepare, or its last step failed.
    bool failed() const;
    // What the statement came to: ok while rows come and at their end.
    CDbStatus status() const;
    void reset();

    int columnCount() const;
    bool isNull(int column) const;
    QString text(int column) const;
    int toInt(int column) const;
    qint64 toInt64(int column) const;
    double toDouble(int column) const;

    int resultCode() const { return m_rc; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = 0;
};
