#pragma once

#include <QString>

// The folder that holds test.db, st.db and local.db: the executable's own
// folder, or the one named with --data-dir for an installed copy.
namespace CProgramFolder {
QString path();
void setOverride(const QString& folder);
QString defaultDbPath();
} // namespace CProgramFolder
