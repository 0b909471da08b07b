/*
 * Reads the generator's command line into Options, holds the usage text and runs the generation. A
 * run draws the city, stamps its name and date, plans the street map, writes the databases and,
 * when an update file is named, makes the sample update from the test.db just written. The order
 * matters: planning the map moves filials inside m_city, and later steps build on what earlier
 * ones left in memory or on disk.
 */
#include "CityGenerator.h"

#include "CityBuilder.h"
#include "CityMap.h"
#include "SampleUpdate.h"
#include "config/CommandLine.h"
#include "data/DirectoryWriter.h"
#include "data/MapWriter.h"

#include <QCommandLineParser>
#include <QDate>
#include <QDir>

// Options are filled in as they are read, so after Bad some may already be changed. Help is looked
// at before the values, so --help wins over a bad number but not over a stray word.
CCityGenerator::Parsed CCityGenerator::parse(const QStringList& args, Options* options,
                                             QString* problem) {
    QCommandLineParser parser;
    // A single dash also introduces a whole word, so -out means --out and not the letters o, u and
    // t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption out(QStringLiteral("out"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption filials(QStringLiteral("filials"), QString(), QStringLiteral("N"));
    const QCommandLineOption seed(QStringLiteral("seed"), QString(), QStringLiteral("S"));
    const QCommandLineOption updateFile(QStringLiteral("update-file"), QString(),
                                        QStringLiteral("FILE"));
    const QCommandLineOption force(QStringLiteral("force"));
    const QCommandLineOption date(QStringLiteral("date"), QString(), QStringLiteral("YYYY-MM-DD"));
    parser.addOptions({help, out, filials, seed, updateFile, force, date});
    // Qt's parser takes the first entry as the program's name, so one is put in front to keep the
    // first real argument from being skipped.
    const CCommandLine::Mistake mistake =
        CCommandLine::parse(parser, QStringList{QStringLiteral("zorvik-gen")} + args);
    if (!mistake.ok()) {
        *problem = mistake.text();
        return Parsed::Bad;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *problem = QStringLiteral("unknown option %1").arg(parser.positionalArguments().first());
        return Parsed::Bad;
    }
    if (parser.isSet(help))
        return Parsed::Help;
    const auto bad = [&](const QCommandLineOption& option) {
        *problem = QStringLiteral("bad value for --%1: %2")
                       .arg(option.names().first(), parser.value(option));
        return Parsed::Bad;
    };
    bool ok = true;
    if (parser.isSet(out)) {
        options->outDir = parser.value(out);
        if (options->outDir.isEmpty())
            return bad(out);
    }
    if (parser.isSet(updateFile)) {
        options->updateFile = parser.value(updateFile);
        if (options->updateFile.isEmpty())
            return bad(updateFile);
    }
    options->force = parser.isSet(force);
    if (parser.isSet(filials)) {
        options->filials = parser.value(filials).toInt(&ok);
        if (!ok || options->filials < 1 || options->filials > kMaxFilials)
            return bad(filials);
    }
    if (parser.isSet(seed)) {
        options->seed = parser.value(seed).toULongLong(&ok);
        if (!ok)
            return bad(seed);
    }
    // Overwrites whatever date the caller had; runs on different days differ in this date unless
    // --date is given.
    options->date = QDate::currentDate().toString(Qt::ISODate);
    if (parser.isSet(date)) {
        const QDate day = QDate::fromString(parser.value(date), Qt::ISODate);
        // Qt's ISO reader can accept text after the day, such as 2024-05-01T12:00, so the length
        // is held to the ten characters of yyyy-MM-dd.
        if (!day.isValid() || parser.value(date).size() != 10)
            return bad(date);
        options->date = day.toString(Qt::ISODate);
    }
    if (options->outDir.isEmpty()) {
        *problem = QStringLiteral("--out DIR is required");
        return Parsed::Bad;
    }
    return Parsed::Run;
}

// The limit and the default count are typed into the text, so a change to kMaxFilials or
// kDefaultFilials must be made here too.
const char* CCityGenerator::usage() {
    return "Usage: zorvik-gen --out DIR [--filials N] [--seed S] [--date YYYY-MM-DD]\n"
           "                  [--update-file FILE [--force]]\n"
           "\n"
           "Writes a sample St Petersburg directory into DIR: test.db (the directory),\n"
           "st.db (the per-rubric lists) and local.db (empty favourites, history and\n"
           "edits), with the street map of the sample city in test.db. Existing files\n"
           "of those names are replaced.\n"
           "\n"
           "  --out DIR      folder to write into (created when missing)\n"
           "  --filials N    number of filials, 1 to 5000000 (default 20000)\n"
           "  --seed S       random seed, a whole number (default 1); the same seed,\n"
           "                 count and date give the same files\n"
           "  --date YYYY-MM-DD\n"
           "                 the date the directory gives for its data, shown in\n"
           "                 the about box (default: today)\n"
           "  --update-file FILE\n"
           "                 also write a sample database update (.udb) for the new\n"
           "                 city: new filials, changed telephones and hours, one\n"
           "                 rubric dropped, some filials re-rated; never one of the\n"
           "                 directory's own files\n"
           "  --force        replace an existing FILE\n"
           "  --help         this text\n";
}

bool CCityGenerator::run(QString* error) {
    step(QStringLiteral("drawing a city of %1 filials").arg(m_options.filials));
    m_city = CCityBuilder(m_options.seed, m_options.filials).build();
    m_city.cityName = QStringLiteral("Санкт-Петербург (пример)");
    m_city.dataDate = m_options.date;
    // plan() takes the city by reference and moves filials to their houses, so it has to come
    // before the directory is written; otherwise the stored coordinates would not match the
    // buildings on the map.
    const std::vector<MapModel::Feature> map = CCityMap::plan(m_city, m_options.seed);
    step(QStringLiteral("writing test.db, st.db and local.db into %1")
             .arg(QDir::toNativeSeparators(QDir(m_options.outDir).absolutePath())));
    // The map goes into the test.db that the directory writer leaves, so it comes second, and ||
    // skips it when the first write has failed.
    if (!CDirectoryWriter(m_city).write(m_options.outDir, error) ||
        !CMapWriter::write(QDir(m_options.outDir).filePath(QStringLiteral("test.db")), map, error))
        return false;
    if (m_options.updateFile.isEmpty())
        return true;
    step(QStringLiteral("writing the sample update %1")
             .arg(QDir::toNativeSeparators(m_options.updateFile)));
    return CSampleUpdate::writeForDirectory(
        QDir(m_options.outDir).filePath(QStringLiteral("test.db")), m_options.updateFile, error);
}
