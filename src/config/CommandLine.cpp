/*
 * Runs QCommandLineParser over the arguments and turns a failure into one Mistake, which text()
 * puts into words. The parser gives unknown options by bare name, so parse() searches the
 * arguments again for the spelling the user typed. An unknown option is reported ahead of a
 * missing value.
 */
#include "config/CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>

namespace CCommandLine {

QString Mistake::text() const {
    switch (kind) {
    case UnknownOption:
        return QStringLiteral("unknown option %1").arg(option);
    case MissingValue:
        return QStringLiteral("%1 needs a value").arg(option);
    case None:
        break;
    }
    return {};
}

namespace {
// Gives the bare name to compare with the parser's: "--out=x" loses its dashes, then everything
// from the '=', which leaves "out".
QString nameOf(const QString& arg) {
    QString name = arg;
    while (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    return name.section(QLatin1Char('='), 0, 0);
}
} // namespace

Mistake parse(QCommandLineParser& parser, const QStringList& args) {
    if (parser.parse(args))
        return {};
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        for (const QString& arg : args.mid(1)) {
            if (arg.startsWith(QLatin1Char('-')) && nameOf(arg) == unknown.first())
                return {Mistake::UnknownOption, arg.section(QLatin1Char('='), 0, 0)};
        }
        // Reached when no argument matches as a whole, as for x in a cluster of short options
        // "-xy".
        return {Mistake::UnknownOption, QStringLiteral("--") + unknown.first()};
    }
    // The parser's only other complaint: an option that takes a value came
    // last, with nothing after it.
    return {Mistake::MissingValue, args.isEmpty() ? QString() : args.last()};
}

} // namespace CCommandLine
