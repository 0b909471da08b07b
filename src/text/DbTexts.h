#pragma once

#include "data/DbStatus.h"

#include <QString>
#include <QStringList>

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
// local.db or st.db of the folder could not be attached, or local.db would
// not take the user's tables.
QString notAttached(const QString& folder, const CDbStatus& status);
// The directory lacks tables or columns the pages read, or has them of the
// wrong kind.
QString incomplete(const QStringList& missing);
// The directory's own description could not be read.
QString unreadable(const CDbStatus& status);
} // namespace CDbPathTexts

// What the program says when a read did not come back.
namespace CReadTexts {
// The cause of a failed read in the user's words (SQLite's own message when
// there is no better one).
QString cause(const CDbStatus& status);
// The list page in place of its rows.
QString searchFailed(const CDbStatus& status);
// The search form when one of its selection lists could not be read.
QString listsUnread(const CDbStatus& status);
} // namespace CReadTexts
