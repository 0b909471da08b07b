#pragma once

#include <QString>

// The folder that holds test.db, st.db and local.db (the data folder). A copy
// run from its build or unpacked folder keeps its data beside the executable;
// an installed copy, or one whose folder the user cannot write, keeps it in
// the user's data folder ($XDG_DATA_HOME/Zorvik). --data-dir wins over both.
namespace CProgramFolder {
// The launcher file an installed copy has in <prefix>/share/applications.
inline constexpr const char* kLauncherName = "org.zorvik.Zorvik.desktop";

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
} // namespace CProgramFolder
