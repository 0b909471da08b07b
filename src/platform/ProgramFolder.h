#pragma once

#include <QString>

// The folder that holds test.db, st.db and local.db: the executable's own
// folder, or the one named with --data-dir for an installed copy.
namespace CProgramFolder {
// The default DBPath: a bare file name, found in whichever data folder the
// program runs on.
inline constexpr const char* kDefaultDbName = "test.db";

QString path();
void setOverride(const QString& folder);
QString defaultDbPath();
// The directory file that a DBPath setting names: a bare name or relative
// path lies in the data folder, an absolute path is taken as it is. The
// program, the about box (through the connection) and the tools all find
// the main file through this one rule.
QString dbPath(const QString& setting);
// The DBPath setting as it is kept: the bare default name when it is empty
// or names the default file (the data folder's or the program's own
// test.db, as older runs pinned it), so --data-dir always brings its own
// test.db; a file the user chose stays as it was set.
QString dbSetting(const QString& stored);
} // namespace CProgramFolder
