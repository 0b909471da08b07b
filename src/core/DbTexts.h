#pragma once

#include "data/DbStatus.h"

#include <QString>

// What the program says when one of its writes did not reach the disk.
namespace CWriteTexts {
QString notSaved(const CDbStatus& status);
QString favouriteNotAdded(const CDbStatus& status);
QString favouriteNotRemoved(const CDbStatus& status);
QString historyNotRecorded(const CDbStatus& status);
} // namespace CWriteTexts

// What the program says about a database it cannot open.
namespace CDbPathTexts {
// The directory's path is longer than SQLite opens (see CDbPathLimit).
QString tooLong(const QString& path);
} // namespace CDbPathTexts
