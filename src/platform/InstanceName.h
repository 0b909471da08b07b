#pragma once

#include <QString>

// The name under which the one running Zorvik of a user's settings and a
// data folder can be reached (a local socket), so that a second start, and
// a tool that must not replace files under a running program, find it.
namespace CInstanceName {
// The key of one user's settings and one data folder. The folder counts by
// what it really is, symlinks resolved: two names of one folder are one
// instance, or the second one's commits would wait on the first's and lose
// the user's changes.
QString key(const QString& settingsFile, const QString& dataFolder);
// The socket name of a key.
QString server(const QString& key);
} // namespace CInstanceName
