#pragma once

#include "data/DirectoryModel.h"

#include <QString>

struct sqlite3;

// Writes a city as the three directory files in a folder: test.db
// (main), st.db (the per-rubric lists) and local.db (the user's empty tables).
// The files are filled under temporary names and renamed into place at the
// end, so an interrupted run never leaves a half city under the real names.
class CDirectoryWriter {
public:
    explicit CDirectoryWriter(const DirCity& city) : m_city(city) {}

    // False with a message naming the file when something cannot be written.
    bool write(const QString& dir, QString* error);
    // The subscriber number as the directory stores it, the fraction
    // 0.d1d2...dn: "3451200" gives 0.34512 (phone_length keeps the 7).
    static double phoneFraction(const QString& digits);

private:
    bool writeMain(sqlite3* db);
    bool writeLookups(sqlite3* db);
    bool writeFilials(sqlite3* db);
    bool writeCatalogue(sqlite3* db);
    bool writeExtras(sqlite3* db);
    bool writeDescription(sqlite3* db);
    bool writeHours(sqlite3* db);
    bool writeStatic(sqlite3* db);
    bool exec(sqlite3* db, const QString& sql);
    bool fail(sqlite3* db, const QString& what);

    const DirCity& m_city;
    QString m_error;
};
