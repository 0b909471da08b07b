#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Replacing a folder's three directory files (test.db, st.db, local.db) by
// new ones as one step. Three renames are three steps, and a directory of a
// new st.db beside an old test.db lists the wrong filials; so the new files
// first lie complete in a folder inside the directory's folder, then a
// marker naming that folder is put in place by one rename (the step that
// decides), then the files move in. Whoever opens the folder afterwards,
// the program or a tool, finds the marker of a switch that was cut short
// and finishes it before opening any file: a kill at any moment leaves the
// old directory (no marker yet) or the new one.
namespace CDirectorySwitch {
// The marker, in the directory's folder.
inline constexpr const char* kMarker = ".zorvik-switch";
// The folders the new files are made in start with this.
inline constexpr const char* kStagingPrefix = ".zorvik-import-";

// Finishes a switch that was cut short in the folder, if there is one.
// False, with the reason, when the folder holds one that cannot be finished
// (then no file of it may be opened: it may be half old, half new).
bool settle(const QByteArray& folder, QString* error);
bool settle(const QString& folder, QString* error);

// Moves the three files from staging (a folder of kStagingPrefix inside
// folder) into folder, as described above, and removes staging. step is
// called after each stage (1 before the marker, 2 with the marker in place,
// 3-5 after each file, 6 at the end), for the tests that stop there.
bool replace(const QString& staging, const QString& folder, QString* error,
             const std::function<void(int)>& step = {});
} // namespace CDirectorySwitch
