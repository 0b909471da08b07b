#pragma once

#include <QString>
#include <QStringList>

// Paths given on the command line as the system's bytes. A QString cannot
// hold bytes that are not UTF-8: a folder so named would silently become
// another folder. Such a path is opened once, at start, and named from then
// on by its open descriptor (/proc/self/fd/N), which every part of the
// program and SQLite can pass on unchanged and which leads to the same
// file, whatever its name holds.
namespace CNativePath {

// One argument: as text when its bytes are UTF-8; otherwise the path of an
// open descriptor of the file or folder it names (or of its folder, with
// the last part appended, when it does not exist yet); as lossy text when
// neither can be opened (not a path, then).
QString fromArgument(const char* raw);

// Every argument, the program's name first; "--opt=VALUE" converts VALUE.
QStringList arguments(int argc, char** argv);

} // namespace CNativePath
