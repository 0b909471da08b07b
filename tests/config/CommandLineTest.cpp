/*
 * Runs a table of argument lists through CCommandLine::parse, each with a fresh parser that knows
 * one option, and checks the kind of mistake along with the value read or the message.
 */
#include "config/CommandLine.h"
#include "QStringPrinter.h"

#include <QCommandLineParser>
#include <gtest/gtest.h>

// Every program reads --opt=value and --opt value alike and names its
// mistakes the same way.
TEST(CommandLineTest, BothSpellingsAndTheMistakesNamed) {
    const struct {
        QStringList args;
        CCommandLine::Mistake::Kind kind;
        // The option's value when kind is None, otherwise the whole message.
        QString textOrValue;
    } cases[] = {
        {{"--db", "a.db"}, CCommandLine::Mistake::None, "a.db"},
        {{"--db=a.db"}, CCommandLine::Mistake::None, "a.db"},
        {{"--db="}, CCommandLine::Mistake::None, ""},
        {{"--db", "-1"}, CCommandLine::Mistake::None, "-1"},
        {{"--db"}, CCommandLine::Mistake::MissingValue, "--db needs a value"},
        {{"--colour"}, CCommandLine::Mistake::UnknownOption, "unknown option --colour"},
        {{"--colour=red"}, CCommandLine::Mistake::UnknownOption, "unknown option --colour"},
        {{"--db", "a", "-x"}, CCommandLine::Mistake::UnknownOption, "unknown option -x"},
    };
    for (const auto& c : cases) {
        QCommandLineParser parser;
        // Makes -x one long option named x instead of a short one.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        const QCommandLineOption db(QStringLiteral("db"), QString(), QStringLiteral("FILE"));
        parser.addOption(db);
        // QCommandLineParser takes the first element as the program name, so without "tool" the
        // case's own first argument would be skipped.
        const CCommandLine::Mistake m =
            CCommandLine::parse(parser, QStringList{QStringLiteral("tool")} + c.args);
        const std::string label = c.args.join(' ').toStdString();
        EXPECT_EQ(m.kind, c.kind) << label;
        EXPECT_EQ(m.ok() ? parser.value(db) : m.text(), c.textOrValue) << label;
    }
}
