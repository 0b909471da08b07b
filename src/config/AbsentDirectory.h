#pragma once

#include <QString>

// A directory file that is not there at all, told apart from one that is
// there and does not open: an update runs against a directory and cannot
// make one, so the way out of the first is a command that builds a city.
namespace CAbsentDirectory {
enum class What {
    Present,  // the file is there (or cannot be looked at): opening decides
    NoFolder, // the folder that should hold it does not exist
    NoFile,   // the folder is there without the file
};

What of(const QString& dbPath);

// What the program says: the folder or file missing, and the commands that
// make a city in the data folder.
QString message(What what, const QString& dbPath, const QString& dataFolder);
// What a tool says on stderr, in its own words (English), after "tool: ".
QString toolMessage(What what, const QString& dbPath, const QString& dataFolder);
} // namespace CAbsentDirectory
