#pragma once

#include "data/Database.h"

#include <QString>
#include <QStringList>

// A database update made for a directory that exists, so that a person can
// try the whole update flow on the demo city: it adds filials, changes
// telephones and working hours, drops one rubric with its sub-rubrics and
// re-rates some filials. The statements name the st tables without a schema,
// as every update file does, so they must run on the session's connection.
namespace CSampleUpdate {
struct Options {
    int newFilials = 30;
    int phoneChanges = 40;
    int hourChanges = 40;
    int reRates = 40;
};

// The statements for the directory whose main file is open in db (the
// statements read only main tables, so st and l need not be attached). Not
// ok when a read of the directory failed.
CDbValue<QStringList> statements(CDatabase& db, const Options& options = {});

// Writes the update file (count line and statements) for the directory open
// in db. False when the directory does not read or the file cannot be
// written; error then says why.
bool write(CDatabase& db, const QString& updateFile, QString* error = nullptr,
           const Options& options = {});

// The same for a directory given by its main file (test.db), opened and
// closed here: the call for a generator that has just written the city.
bool writeForDirectory(const QString& directoryFile, const QString& updateFile,
                       QString* error = nullptr, const Options& options = {});
} // namespace CSampleUpdate
