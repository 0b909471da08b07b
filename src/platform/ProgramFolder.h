#pragma once

#include <QString>

// The folder that holds test.db, st.db and local.db (the data folder). A copy
// run from its build or unpacked folder keeps its data beside the executable;
// an installed copy, or one whose folder the user cannot write, keeps it in
// the user's data folder ($XDG_DATA_HOME/Zorvik). --data-dir wins over both.
namespace CProgramFolder {
// The launcher file an installed copy has in <prefix>/share/applications.
inline constexpr const char* kLauncherName = "org.zorvik.Zorvik.desktop";
// The default DBPath: a bare file name, found in whichever data folder the
// program runs on.
inline constexpr const char* kDefaultDbName = "test.db";

QString path();
void setOverride(const QString& folder);
QString defaultDbPath();

// $XDG_DATA_HOME/Zorvik, usually ~/.local/share/Zorvik.
QString userDataFolder();
// True when the executable lies in <prefix>/bin of an installed prefix.
bool isInstalledLayout(const QString& executableFolder);
// The rule itself, for the executable's folder and what is known about it.
QString choose(const QString& executableFolder, bool installed, bool writable);
// True when no --data-dir is given and the rule chose the user's folder.
bool isUserDataFolder();
// Stands in for the running executable's folder (tests of installed and
// read-only copies); empty returns to the real one.
void setExecutableFolder(const QString& folder);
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
