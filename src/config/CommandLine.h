#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

// The programs' one way of reading their options: QCommandLineParser, with
// --opt=value and --opt value alike, and the mistakes named as the programs
// have always named them.
namespace CCommandLine {

struct Mistake {
    enum Kind { None, UnknownOption, MissingValue };
    Kind kind = None;
    // The option as the user wrote it (with its dashes, without a value).
    QString option;

    bool ok() const { return kind == None; }
    // "unknown option --x" or "--x needs a value".
    QString text() const;
};

// Parses args (args[0] is the program) and names the first mistake.
Mistake parse(QCommandLineParser& parser, const QStringList& args);

} // namespace CCommandLine
