#pragma once

#include <QString>
#include <QStringList>

// Where a tool may write a database update file. The file is text from the
// tool, so writing it over one of a directory's own files (the one the tool
// writes, or the one the update is made from) would leave update text where
// a database was; writing it over any other existing file needs --force.
namespace CUpdateFileTarget {
// Empty when the update may be written to file; otherwise why not. folders
// are the directories whose test.db, st.db and local.db it must never be:
// the path is compared as the system resolves it (symlinks, "..", a hard
// link to the same file).
QString refusal(const QString& file, const QStringList& folders, bool force);
} // namespace CUpdateFileTarget
