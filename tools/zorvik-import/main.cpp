// zorvik-import: builds a city directory (test.db, st.db, local.db) from an
// OpenStreetMap extract, or the database update that brings an older import
// up to the extract, so that anyone can have their own city in Zorvik.

#include "CityAssembler.h"
#include "ImportTarget.h"
#include "LocalCarry.h"
#include "OldDirectory.h"
#include "OsmExtract.h"
#include "OsmMapExtract.h"
#include "ToolOutput.h"
#include "UpdateFileTarget.h"
#include "UpdateWriter.h"
#include "data/DirectoryWriter.h"
#include "data/MapWriter.h"
#include "platform/NativePath.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>

namespace {

// These numbers are the exit statuses that kDescription promises to users and scripts; a change
// here has to be made in that text as well.
constexpr int kExitOk = 0;
constexpr int kExitBadExtract = 1;
constexpr int kExitUsage = 2;
constexpr int kExitBadOldDir = 3;
constexpr int kExitCannotWrite = 4;
constexpr int kExitNothingFound = 5;
constexpr int kExitInUse = 6;
constexpr int kExitLocalData = 7;

const char kDescription[] =
    "Builds a Zorvik city directory from an OpenStreetMap extract (.osm.pbf, .osm\n"
    "or .osm.bz2): test.db, st.db and local.db in DIR. Named shops, offices,\n"
    "cafes, schools, parks, stations and the like become organisations with their\n"
    "addresses (their own, the building's, the nearest building's or entrance's\n"
    "within 50 m, or the nearest street's), telephones, hours, web sites, metro\n"
    "stations and positions; every named highway is a street. The street map\n"
    "(roads, buildings, water, parks, railways, stations) goes into test.db too.\n"
    "\n"
    "With --update-file and --from it also writes the database update (.udb)\n"
    "that turns the directory an earlier import wrote into OLDDIR into the new\n"
    "one, for users who keep their notes and ratings.\n"
    "\n"
    "Exit status: 0 done; 1 the extract is missing, not an extract, damaged or\n"
    "cut short; 2 bad arguments; 3 OLDDIR holds no directory of an earlier\n"
    "import; 4 DIR or the update file cannot be written; 5 the extract holds\n"
    "no organisation the import knows; 6 Zorvik (or another import) has DIR\n"
    "open; 7 DIR's local.db holds favourites, history, notes or ratings that\n"
    "cannot be carried over (see --replace-local).\n"
    "\n"
    "The favourites, history, notes and ratings in DIR's local.db are carried\n"
    "over to the filials and rubrics that are still there. The three files are\n"
    "replaced as one step: an import stopped at any point leaves the old\n"
    "directory or the new one.";

using CToolOutput::write;

// "30.1,59.8,30.6,60.1": west, south, east, north, inside the earth's
// ranges; nothing when it is anything else.
std::optional<std::array<double, 4>> parseBox(const QString& text) {
    // split keeps empty parts, so "1,2,,4" has four parts and fails at the empty number, while a
    // trailing comma makes five parts and fails the count.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    std::array<double, 4> box{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        box[static_cast<size_t>(i)] = parts[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(box[static_cast<size_t>(i)]))
            return std::nullopt;
    }
    // The order test refuses an empty box, and also one that crosses the 180th meridian: 170 to
    // -170 has its left edge greater than its right.
    const auto [left, bottom, right, top] = box;
    if (left < -180 || right > 180 || bottom < -90 || top > 90 || left >= right || bottom >= top)
        return std::nullopt;
    return box;
}

// Returns the code it is given, so that a caller can report a failure and leave in one statement.
int fail(int code, const QString& message) {
    write(stderr, QStringLiteral("zorvik-import: %1\n").arg(message));
    return code;
}

// A test stops the import here, killed as a power cut would: after the
// stage of the replacement that ZORVIK_IMPORT_KILL_AT names.
void killAt(int stage) {
    // The variable reads as 0 when it is unset or not a number, so stages have to be numbered from
    // something other than 0, or an ordinary run would be killed. SIGKILL cannot be caught, so no
    // destructor or handler gets to tidy up.
    if (qEnvironmentVariableIntValue("ZORVIK_IMPORT_KILL_AT") == stage)
        std::raise(SIGKILL);
}

// The report is gathered in one text and written to stdout at the end; progress and failures go to
// stderr, so the two can be redirected apart.
void printSummary(const OsmExtract& extract, const CCityAssembler::Summary& s, const QString& dir,
                  double seconds) {
    QString out =
        QStringLiteral("zorvik-import: %1 nodes, %2 ways, %3 relations read; %4 filials of %5 "
                       "organisations, %6 streets, %7 metro stations, %8 city services in %9; "
                       "%10 s\n")
            .arg(extract.nodes)
            .arg(extract.ways)
            .arg(extract.relations)
            .arg(s.filials)
            .arg(s.organisations)
            .arg(s.streets)
            .arg(s.stations)
            .arg(s.services)
            .arg(QDir::toNativeSeparators(dir))
            .arg(seconds, 0, 'f', 1);
    // Counts are stored negated, so that an ascending sort puts the largest first and equal counts
    // in order of name: 40 Banks, 12 Cafes and 12 Parks sort as -40, -12, -12. The sign is turned
    // back when printing.
    std::vector<std::pair<int, QString>> rubrics;
    for (const auto& [name, n] : s.perRubric)
        rubrics.emplace_back(-n, name);
    std::sort(rubrics.begin(), rubrics.end());
    out += QStringLiteral("  filials per rubric (top ten):\n");
    // The count is padded to seven places so that the numbers line up. The name is filled in last,
    // so a percent sign in it is not taken for a place to fill.
    for (size_t i = 0; i < rubrics.size() && i < 10; ++i)
        out += QStringLiteral("    %1  %2\n").arg(-rubrics[i].first, 7).arg(rubrics[i].second);
    out += QStringLiteral("  skipped objects:%1\n").arg(s.skipped.empty() ? " none" : "");
    for (const auto& [reason, n] : s.skipped)
        out += QStringLiteral("    %1  %2\n").arg(n, 7).arg(reason);
    if (extract.damagedNodes)
        out += QStringLiteral("  nodes with damaged coordinates, placed nowhere: %1\n")
                   .arg(extract.damagedNodes);
    out += QStringLiteral("  addresses taken from the building: %1\n").arg(s.addressFromBuilding);
    out += QStringLiteral("  addresses of their own: %1; from the nearest addressed building or "
                          "entrance within %2 m: %3; near the nearest named street, without a "
                          "house: %4; none: %5\n")
               .arg(s.addressOwn)
               .arg(CCityAssembler::kNearbyM)
               .arg(s.addressNearby)
               .arg(s.addressNearStreet)
               .arg(s.addressNone);
    // The factor 100.0 makes the division a floating one: 150 kept of 200 seen gives 75.0. With no
    // named object the share is given as 100, which also avoids dividing by zero.
    out += QStringLiteral("  named objects: %1 seen, %2 kept as filials (%3%)\n")
               .arg(s.namedSeen)
               .arg(s.filials)
               .arg(s.namedSeen ? 100.0 * s.filials / s.namedSeen : 100.0, 0, 'f', 1);
    // Negated counts again, for the same order: most frequent reason first, ties by text.
    std::vector<std::pair<int, QString>> reasons;
    for (const auto& [reason, n] : s.namedLeftOut)
        reasons.emplace_back(-n, reason);
    std::sort(reasons.begin(), reasons.end());
    out += QStringLiteral("  named objects left out, top reasons:%1\n")
               .arg(reasons.empty() ? " none" : "");
    for (size_t i = 0; i < reasons.size() && i < 10; ++i)
        out += QStringLiteral("    %1  %2\n").arg(-reasons[i].first, 7).arg(reasons[i].second);
    // The total is made of both counts, so objects that neither counts do not lower the share: 45
    // understood and 15 not give 45 of 60, or 75.0%.
    const int hours = s.hoursUnderstood + s.hoursNotUnderstood;
    out += QStringLiteral("  opening hours understood: %1 of %2 (%3%)\n")
               .arg(s.hoursUnderstood)
               .arg(hours)
               .arg(hours ? 100.0 * s.hoursUnderstood / hours : 100.0, 0, 'f', 1);
    out += QStringLiteral("  opening hours not understood: %1\n").arg(s.hoursNotUnderstood);
    out += QStringLiteral("  city dialling code (stored as absent): %1\n")
               .arg(s.cityCode.isEmpty() ? QStringLiteral("none") : s.cityCode);
    // The three texts go in with one call, so a percent sign in one of them is not filled by the
    // next. The last text has three cases: Russia's numbers, none at all, or those of the country
    // in servicesOf, which is printed separately from the country itself.
    out += QStringLiteral("  country: %1, calling code %2; %3\n")
               .arg(s.country.isEmpty() ? QStringLiteral("not named") : s.country,
                    s.countryCode.isEmpty() ? QStringLiteral("not known") : s.countryCode,
                    s.servicesOf == QLatin1String("RU")
                        ? QStringLiteral("Russia's emergency numbers written")
                    : s.servicesOf.isEmpty()
                        ? QStringLiteral("no emergency numbers written (none known for it)")
                        : QStringLiteral("emergency numbers of %1 written").arg(s.servicesOf));
    out += QStringLiteral("  language of rubrics and streets: %1\n")
               .arg(s.language == COsmTagTable::Language::English ? QStringLiteral("English")
                                                                  : QStringLiteral("Russian"));
    write(stdout, out);
}

// The command line as typed, with the box and the margin in parsed form too. Their texts are kept
// beside the values so that a refusal can quote what the user wrote.
struct Arguments {
    QStringList positional;
    QString out;
    QString update;
    QString from;
    QString city;
    QString cityCode;
    QString country;
    QString lang;
    // Tells a missing --bbox from an unreadable one, since bbox is empty in both cases and just
    // the second is an error.
    bool bboxGiven = false;
    QString bboxText;
    std::optional<std::array<double, 4>> bbox;
    bool replaceLocal = false;
    bool force = false;
    QString marginText;
    double stationMarginM = COsmExtractReader::kStationMarginM;
};

// Why the arguments cannot be run; empty when they can.
QString argumentProblem(const Arguments& a) {
    // The checks stop at the first problem, and run relies on them: it takes positional[0] and
    // parses the language again without testing either.
    const QString& cityCode = a.cityCode;
    const QString& country = a.country;
    if (a.bboxGiven && !a.bbox)
        return QStringLiteral("--bbox takes LEFT,BOTTOM,RIGHT,TOP in degrees, west "
                              "before east and south before north, not %1")
            .arg(a.bboxText);
    // A margin that is not a number arrives here as -1 from main and is refused by the same range
    // test; the message quotes the text. Both 0 and 100000 are accepted.
    if (!std::isfinite(a.stationMarginM) || a.stationMarginM < 0 || a.stationMarginM > 100000)
        return QStringLiteral("--station-margin takes metres from 0 to 100000, not %1")
            .arg(a.marginText);
    if (a.positional.size() != 1)
        return QStringLiteral("give exactly one EXTRACT");
    if (a.out.isEmpty())
        return QStringLiteral("--out DIR is required");
    // The two tests for emptiness differ exactly when one option is given without the other.
    if (a.update.isEmpty() != a.from.isEmpty())
        return QStringLiteral("--update-file and --from go together");
    if (!cityCode.isEmpty() &&
        (cityCode.size() > 5 ||
         !std::all_of(cityCode.begin(), cityCode.end(), [](QChar c) { return c.isDigit(); })))
        return QStringLiteral("--city-code takes up to five digits, not %1").arg(cityCode);
    // isLetter accepts letters of other alphabets, so the bound of 0x80 is what limits the code to
    // Latin ones. Both cases pass, "ru" as well as "RU".
    if (!country.isEmpty() &&
        (country.size() != 2 || !std::all_of(country.begin(), country.end(), [](QChar c) {
             return c.isLetter() && c.unicode() < 0x80;
         })))
        return QStringLiteral("--country takes a two-letter ISO 3166 code, not %1").arg(country);
    // Without this refusal an unknown language would reach the options as an empty value, the same
    // as no --lang, and the default would be used silently.
    if (!a.lang.isEmpty() && !COsmTagTable::parseLanguage(a.lang))
        return QStringLiteral("--lang takes ru or en, not %1").arg(a.lang);
    // This comes after the pair check, so a.from is known to be given here. An empty refusal means
    // that the update file may be written.
    if (!a.update.isEmpty())
        return CUpdateFileTarget::refusal(a.update, {a.out, a.from}, a.force);
    return QString();
}

// The extract into memory, with its progress on stderr.
bool readExtract(const QString& path, double stationMarginM, const QElapsedTimer& clock,
                 OsmExtract* extract, QString* error) {
    // The start value lets the first report through even at time 0, since 0 - (-1000) is above
    // 500. While it is still negative, no progress has been shown and no line end is owed.
    qint64 lastShown = -1000;
    const bool ok = COsmExtractReader::read(
        path, extract, error,
        [&](std::uint64_t done, std::uint64_t total, const OsmExtract& e) {
            // Reports may come far more often than a terminal needs; this keeps them at least half
            // a second apart.
            if (clock.elapsed() - lastShown < 500)
                return;
            lastShown = clock.elapsed();
            // The carriage return makes each report overwrite the one before. A total of 0 is
            // shown as 0% instead of being divided by.
            write(stderr, QStringLiteral("\rreading %1%: %2 nodes, %3 ways, %4 objects kept")
                              .arg(total ? static_cast<int>(done * 100 / total) : 0)
                              .arg(e.nodes)
                              .arg(e.ways)
                              .arg(e.objects.size()));
        },
        stationMarginM);
    // Ends the progress line, also after a failed read, so that the next message starts on a line
    // of its own.
    if (lastShown >= 0)
        write(stderr, QStringLiteral("\n"));
    return ok;
}

// The directory, its map, the user's carried data and the update, all into
// the staging folder.
bool writeStaging(const QString& staging, const DirCity& city, OsmExtract& extract,
                  const std::optional<std::array<double, 4>>& mapBox, CLocalCarry& carry,
                  const Arguments& a, int* statements, QString* error) {
    // The order matters: the map goes into the test.db of the directory just written, and the
    // update is made last because it compares the finished files.
    write(stderr, QStringLiteral("writing the directory\n"));
    if (!CDirectoryWriter(city).write(staging, error))
        return false;
    // The stations join the map before it is cut, so that the box applies to them as well. Both
    // steps change extract.map, which is why the extract is not const here.
    COsmMapExtract::stations(extract.stations, &extract.map);
    if (mapBox)
        COsmMapExtract::cut(*mapBox, &extract.map);
    if (!CMapWriter::write(QDir(staging).filePath(QStringLiteral("test.db")), extract.map, error))
        return false;
    if (!carry.empty() && !carry.write(QDir(staging).filePath(QStringLiteral("local.db")), error))
        return false;
    // The new side of the comparison is the staging folder, as DIR has not been replaced yet. The
    // update file goes straight to its own path, outside the staging folder.
    if (!a.update.isEmpty()) {
        write(stderr, QStringLiteral("writing the update from %1\n").arg(a.from));
        if (!CUpdateWriter::write(a.from, staging, a.update, statements, error))
            return false;
    }
    return true;
}

// Each step that can fail returns its own exit status, and DIR's three files are replaced last.
// What can be refused early, such as a folder in use or user data that cannot be carried, is found
// before the long reading of the extract.
int run(const Arguments& a) {
    QElapsedTimer clock;
    clock.start();
    QString error;
    // DIR is taken before anything is read, so nobody opens or changes its
    // files until they are replaced.
    CImportTarget target(a.out);
    if (!target.take())
        return fail(kExitInUse, QStringLiteral("%1 is open in Zorvik (or another import into it "
                                               "is running): close it first")
                                    .arg(target.dir()));
    if (!target.tidy(&error))
        return fail(kExitCannotWrite, error);
    CLocalCarry carry;
    // With --replace-local the old local.db is not read at all, so unreadable user data cannot
    // stop the import.
    if (!a.replaceLocal && !carry.read(target.dir(), &error))
        return fail(kExitLocalData, error);
    OldDirectory old;
    if (!a.from.isEmpty() && !old.read(a.from, &error))
        return fail(kExitBadOldDir, error);

    OsmExtract extract;
    if (!readExtract(a.positional[0], a.stationMarginM, clock, &extract, &error))
        return fail(kExitBadExtract, error);

    CCityAssembler::Options options;
    options.city = a.city;
    options.cityCode = a.cityCode;
    options.country = a.country;
    // Without --lang the option stays unset, which leaves the choice of language to the assembler.
    if (!a.lang.isEmpty())
        options.language = COsmTagTable::parseLanguage(a.lang);
    options.bbox = a.bbox;
    options.stationMarginM = a.stationMarginM;
    // The assembler gets a plain pointer, so old has to outlive it; declared earlier in this
    // function, it does. Null means that there is no earlier import to go by.
    options.old = a.from.isEmpty() ? nullptr : &old;
    CCityAssembler assembler(extract, options);
    DirCity city = assembler.build();
    // An import that finds nothing stops before any staging folder is made, so a wrong extract or
    // too narrow a box does not replace a good directory with an empty one.
    if (city.filials.empty())
        return fail(
            kExitNothingFound,
            QStringLiteral("%1 holds no organisation the import knows").arg(a.positional[0]));

    // Everything is written in a folder of its own first and put in place
    // as one step at the end, so an interrupted run leaves DIR as it was.
    carry.applyTo(city);
    // An empty path is the sign of failure; the reason is in error.
    const QString staging = target.makeStaging(&error);
    if (staging.isEmpty())
        return fail(kExitCannotWrite, error);
    int statements = 0;
    // A failure at any step of the writing gives up the whole staging folder, since a part of a
    // directory is of no use.
    if (!writeStaging(staging, city, extract, assembler.mapBox(), carry, a, &statements, &error)) {
        target.discard(staging);
        return fail(kExitCannotWrite, error);
    }
    // killAt is handed over as a function, to be called with the stages of the replacement.
    if (!target.replace(staging, &error, killAt))
        return fail(kExitCannotWrite, error);

    // Printed after the replacement has succeeded, so a summary on stdout means that DIR holds the
    // new directory. The clock counts milliseconds: 12340 is shown as 12.3 s.
    printSummary(extract, assembler.summary(), target.dir(), clock.elapsed() / 1000.0);
    write(stdout, carry.summary());
    // This counts the differences, so it says 0 for identical directories, although the file then
    // holds one placeholder statement.
    if (!a.update.isEmpty())
        write(stdout, QStringLiteral("  update %1: %2 statements\n").arg(a.update).arg(statements));
    return kExitOk;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvik-import"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("Folder to write the directory into "
                                                      "(created when missing; its test.db, "
                                                      "st.db and local.db are replaced, the "
                                                      "user's data in local.db carried over)."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption cityOption(
        QStringLiteral("city"),
        QStringLiteral("Keep only objects in this town: those whose addr:city (or their "
                       "building's) is NAME or not given."),
        QStringLiteral("NAME"));
    const QCommandLineOption codeOption(
        QStringLiteral("city-code"),
        QStringLiteral("The city's own dialling code, stored as absent (default: the most "
                       "common fixed-line code of the extract)."),
        QStringLiteral("CODE"));
    const QCommandLineOption countryOption(
        QStringLiteral("country"),
        QStringLiteral("The country the city is in, as its ISO 3166 code (RU, KZ, US...); "
                       "default: the most common addr:country of the extract, else the "
                       "country the telephone numbers name. The city page gets the "
                       "emergency numbers that country dials (README)."),
        QStringLiteral("CC"));
    const QCommandLineOption langOption(
        QStringLiteral("lang"),
        QStringLiteral("The language of the rubrics, keywords and street kinds: ru or en; "
                       "default: Russian for a city in Russia, Belarus, Kazakhstan or "
                       "Kyrgyzstan, English elsewhere."),
        QStringLiteral("ru|en"));
    const QCommandLineOption bboxOption(
        QStringLiteral("bbox"),
        QStringLiteral("Keep only objects inside this box of degrees (west, south, east, "
                       "north), to take a city out of a region's extract; the streets and "
                       "the map are cut to it too."),
        QStringLiteral("LEFT,BOTTOM,RIGHT,TOP"));
    const QCommandLineOption updateOption(
        QStringLiteral("update-file"),
        QStringLiteral("Also write the database update FILE that turns OLDDIR into DIR."),
        QStringLiteral("FILE"));
    const QCommandLineOption fromOption(
        QStringLiteral("from"),
        QStringLiteral("The directory an earlier import wrote; with --update-file."),
        QStringLiteral("OLDDIR"));
    const QCommandLineOption replaceLocalOption(
        QStringLiteral("replace-local"),
        QStringLiteral("Replace DIR's local.db with an empty one even when its favourites, "
                       "history, notes and ratings cannot be carried over."));
    const QCommandLineOption forceOption(
        QStringLiteral("force"),
        QStringLiteral("Replace an existing update FILE (never a directory's own file)."));
    const QCommandLineOption marginOption(
        QStringLiteral("station-margin"),
        QStringLiteral("Keep the public transport stations up to METRES outside the extract's "
                       "bounds and --bbox, so that a city cut tight keeps the stations just "
                       "past its edge (default 1000)."),
        QStringLiteral("METRES"), QStringLiteral("1000"));
    parser.addOptions({outOption, cityOption, codeOption, countryOption, langOption, bboxOption,
                       marginOption, updateOption, fromOption, replaceLocalOption, forceOption});
    parser.addPositionalArgument(QStringLiteral("EXTRACT"),
                                 QStringLiteral("The OpenStreetMap extract."));
    // parse leaves errors and --help to the caller, where process would print and exit by itself.
    // That way a bad option ends with this program's own status, 2.
    if (!parser.parse(CNativePath::arguments(argc, argv)))
        return fail(kExitUsage, parser.errorText() + QStringLiteral("\n\n") + parser.helpText());
    // Help is answered before the arguments are checked, so it works without an EXTRACT or --out,
    // and it goes to stdout with status 0.
    if (parser.isSet(QStringLiteral("help"))) {
        write(stdout, parser.helpText());
        return kExitOk;
    }
    Arguments a;
    a.positional = parser.positionalArguments();
    a.out = parser.value(outOption);
    a.update = parser.value(updateOption);
    a.from = parser.value(fromOption);
    a.city = parser.value(cityOption);
    a.cityCode = parser.value(codeOption);
    // Blanks around the country and the language are dropped; the paths are taken as typed, since
    // a blank can be part of a file name.
    a.country = parser.value(countryOption).trimmed();
    a.lang = parser.value(langOption).trimmed();
    // isSet is asked because the value alone is an empty text both for a missing option and for
    // one given with nothing in it.
    a.bboxGiven = parser.isSet(bboxOption);
    a.bboxText = parser.value(bboxOption);
    if (a.bboxGiven)
        a.bbox = parseBox(a.bboxText);
    a.marginText = parser.value(marginOption);
    bool marginOk = false;
    a.stationMarginM = a.marginText.trimmed().toDouble(&marginOk);
    if (!marginOk)
        a.stationMarginM = -1;
    a.replaceLocal = parser.isSet(replaceLocalOption);
    a.force = parser.isSet(forceOption);
    // Problems are reported with the help text and status 2 before run takes DIR, so a mistyped
    // command touches no file there.
    if (const QString problem = argumentProblem(a); !problem.isEmpty())
        return fail(kExitUsage, problem + QStringLiteral("\n\n") + parser.helpText());
    return run(a);
}
