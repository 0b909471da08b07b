// zorvik-map: draws the street map of a city directory around a filial or
// a place, as the map dialog shows it, into a PNG file, for scripts and for
// checking an import without starting the program.

#include "ToolOutput.h"
#include "config/CommandLine.h"
#include "config/GlobalSettings.h"
#include "data/Database.h"
#include "data/MapModel.h"
#include "data/MapReader.h"
#include "mapdraw/MapRenderer.h"
#include "platform/AppFonts.h"
#include "platform/NativePath.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

namespace {

// These values are the tool's interface to scripts, and kUsage spells out the same numbers in its
// last paragraph, so a changed or added status has to be written in both places.
constexpr int kExitOk = 0;
constexpr int kExitNoDirectory = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoMap = 3;
constexpr int kExitUnknownFilial = 4;
constexpr int kExitNoPosition = 5;
constexpr int kExitOutsideMap = 6;
constexpr int kExitCannotWrite = 7;
constexpr int kExitDamagedMap = 8;

// Printed whole for --help and handed to usageError after a bad argument. The defaults named here
// are held in Options and the limits in parse(), so a change to either has to be repeated in this
// text.
const char kUsage[] =
    "Usage: zorvik-map [--data-dir DIR] (--filial ID | --at LAT,LON) [--zoom Z]\n"
    "                  [--size WxH] [--scale 1|2] --out FILE.png\n"
    "\n"
    "Draws the street map of the city directory around a filial (with its red\n"
    "marker) or around a place, as the program's map dialog shows it, and\n"
    "writes it to FILE.png.\n"
    "\n"
    "  --data-dir DIR   folder of the directory (default: the program folder;\n"
    "                   ~/.local/share/Zorvik for an installed copy)\n"
    "  --filial ID      the filial whose position is the centre\n"
    "  --at LAT,LON     a place in degrees instead (59.9386,30.3141)\n"
    "  --zoom Z         7 to 17 (default 14)\n"
    "  --size WxH       the picture's size at scale 1 (default 240x217)\n"
    "  --scale 1|2      the display scale: 2 draws twice the pixels, in twice the\n"
    "                   detail, of the same ground (default 1)\n"
    "  --out FILE.png   the picture to write\n"
    "  --help           print this text\n"
    "\n"
    "Exit status: 0 written; 1 the directory cannot be opened; 2 bad arguments;\n"
    "3 the directory has no street map; 4 no filial has that id; 5 the filial\n"
    "has no position; 6 the place lies outside the map; 7 FILE cannot be written\n"
    "(an earlier FILE is left as it was); 8 the street map is damaged.\n";

using CToolOutput::write;

// Hands the code back unchanged, so a caller can report and leave in one statement: return
// fail(code, message).
int fail(int code, const QString& message) {
    write(stderr, QStringLiteral("zorvik-map: %1\n").arg(message));
    return code;
}

// The initial values are the defaults for options that are not given. The two has... flags are
// needed because 0 is a number a user may type for an id or a coordinate, so the values themselves
// cannot tell whether one was given. For a filial, lat and lon are filled later by main() from the
// database.
struct Options {
    QString dataDir;
    int filial = 0;
    bool hasFilial = false;
    double lat = 0;
    double lon = 0;
    bool hasPlace = false;
    int zoom = 14;
    QSize size{240, 217};
    int scale = 1;
    QString out;
    bool help = false;
};

// Gives back an empty string when the arguments are usable, otherwise the message for the user.
// After a message, o may be half filled and is not to be used.
QString parse(const QStringList& args, Options& o) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption filial(QStringLiteral("filial"), QString(), QStringLiteral("ID"));
    const QCommandLineOption at(QStringLiteral("at"), QString(), QStringLiteral("LAT,LON"));
    const QCommandLineOption zoom(QStringLiteral("zoom"), QString(), QStringLiteral("Z"));
    const QCommandLineOption size(QStringLiteral("size"), QString(), QStringLiteral("WxH"));
    const QCommandLineOption scale(QStringLiteral("scale"), QString(), QStringLiteral("S"));
    const QCommandLineOption out(QStringLiteral("out"), QString(), QStringLiteral("FILE"));
    parser.addOptions({help, dataDir, filial, at, zoom, size, scale, out});
    const CCommandLine::Mistake mistake = CCommandLine::parse(parser, args);
    if (!mistake.ok())
        return mistake.text();
    // Help is settled before the checks for required options, so --help alone is accepted although
    // no centre and no --out were given.
    o.help = parser.isSet(help);
    if (o.help)
        return {};
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("unexpected %1").arg(parser.positionalArguments().first());
    o.dataDir = parser.value(dataDir);
    bool ok = true;
    if (parser.isSet(filial)) {
        // Only the form is checked: a negative or unused number passes here, and main() finds out
        // from the database whether the filial exists.
        o.filial = parser.value(filial).toInt(&ok);
        if (!ok)
            return QStringLiteral("--filial takes a number, not %1").arg(parser.value(filial));
        o.hasFilial = true;
    }
    if (parser.isSet(at)) {
        // The comma separates the two numbers, so decimals need a point: "59.9386,30.3141" gives
        // two parts, while "59,9386,30,3141" gives four and is refused.
        const QStringList parts = parser.value(at).split(QLatin1Char(','));
        bool okLon = false;
        if (parts.size() == 2) {
            o.lat = parts[0].trimmed().toDouble(&ok);
            o.lon = parts[1].trimmed().toDouble(&okLon);
        }
        // "nan" and "inf" read as numbers; no comparison rules them out.
        if (parts.size() != 2 || !ok || !okLon || !std::isfinite(o.lat) || !std::isfinite(o.lon) ||
            o.lat < -85 || o.lat > 85 || o.lon < -180 || o.lon > 180)
            return QStringLiteral("--at takes LAT,LON in degrees, not %1").arg(parser.value(at));
        o.hasPlace = true;
    }
    // Equal flags mean that both were given or neither was, and one test refuses both cases. Past
    // this line exactly one source of the centre is set.
    if (o.hasFilial == o.hasPlace)
        return QStringLiteral("give either --filial ID or --at LAT,LON");
    // The limits come from MapModel, but the message below and kUsage write them out as 7 and 17,
    // so new constants need new texts.
    if (parser.isSet(zoom)) {
        o.zoom = parser.value(zoom).toInt(&ok);
        if (!ok || o.zoom < MapModel::kMinZoom || o.zoom > MapModel::kMaxZoom)
            return QStringLiteral("--zoom takes 7 to 17, not %1").arg(parser.value(zoom));
    }
    if (parser.isSet(size)) {
        // At most four digits a side, so toInt() cannot overflow. A text that does not match
        // becomes QSize(), which is -1 by -1 and fails the minimum of 16; "5000x300" matches and
        // fails the maximum. Both end in the same message.
        static const QRegularExpression wxh(QStringLiteral("^(\\d{1,4})x(\\d{1,4})$"));
        const auto m = wxh.match(parser.value(size));
        o.size = m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
        if (o.size.width() < 16 || o.size.height() < 16 || o.size.width() > 4096 ||
            o.size.height() > 4096)
            return QStringLiteral("--size takes WxH from 16x16 to 4096x4096, not %1")
                .arg(parser.value(size));
    }
    if (parser.isSet(scale)) {
        o.scale = parser.value(scale).toInt(&ok);
        if (!ok || (o.scale != 1 && o.scale != 2))
            return QStringLiteral("--scale takes 1 or 2, not %1").arg(parser.value(scale));
    }
    // A missing --out and an empty value look the same here, and both are refused.
    o.out = parser.value(out);
    if (o.out.isEmpty())
        return QStringLiteral("--out FILE.png is required");
    return {};
}

} // namespace

// Works through the checks from the cheapest to the drawing itself, each with its own exit status,
// and touches the output file only after a complete picture has been encoded in memory.
int main(int argc, char** argv) {
    // Drawing needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor chooses the platform plugin from the environment, so the variable has to be
    // set before it. A value the user has already set is kept.
    QGuiApplication app(argc, argv);
    Options o;
    const QString problem = parse(CNativePath::arguments(argc, argv), o);
    if (!problem.isEmpty())
        return CToolOutput::usageError("zorvik-map", problem, QString::fromUtf8(kUsage),
                                       kExitUsage);
    if (o.help) {
        write(stdout, QString::fromUtf8(kUsage));
        return kExitOk;
    }
    // Has to come before the database path is worked out below, so that the path can follow the
    // given folder.
    if (!o.dataDir.isEmpty())
        CProgramFolder::setOverride(o.dataDir);
    const QString dbPath = CGlobalSettings::mainDbFile(CSettingsStore());
    CDatabase db;
    // The file test comes first, so open() is not tried on a missing path or on a folder; these
    // report the same status as a file that fails to open.
    if (!QFileInfo(dbPath).isFile() || !db.open(dbPath))
        return fail(kExitNoDirectory, QStringLiteral("%1 cannot be opened").arg(dbPath));
    CAppFonts::install();

    CMapRenderer renderer(db);
    // A script can wait longer than a hand on the screen; the other limits
    // stay.
    CMapRenderer::Limits limits = renderer.limits();
    // Ten seconds. The limits are read, changed in this one field and set back.
    limits.deadlineMs = 10000;
    renderer.setLimits(limits);
    // Asked before hasMap(), so a map for which both answers are bad is reported as damaged and
    // not as absent.
    if (renderer.damaged())
        return fail(kExitDamagedMap, QStringLiteral("%1: the street map is damaged").arg(dbPath));
    if (!renderer.hasMap())
        return fail(kExitNoMap, QStringLiteral("%1 has no street map").arg(dbPath));
    if (o.hasFilial) {
        // A directory whose filials do not read is one that cannot be opened.
        const auto unread = [&](const CDbStatus& status) {
            // The two-argument arg() fills both places in one pass, so a "%2" inside the path is
            // not taken for the place of the message.
            return fail(kExitNoDirectory,
                        QStringLiteral("%1 cannot be read: %2").arg(dbPath, status.message));
        };
        // Counting first keeps an unknown id (status 4) apart from a known filial without a
        // position (status 5). The id goes into the query as an int, never as the text typed by
        // the user.
        const CDbValue<int> known = db.readInt(
            CDatabase::format("select count(*) from filial_sprav where filial_id = %d;", o.filial));
        if (!known.ok())
            return unread(known.status());
        if (known.value() == 0)
            return fail(kExitUnknownFilial, QStringLiteral("no filial %1").arg(o.filial));
        const CMapReader::Position at = CMapReader::filialPosition(db, o.filial);
        // A failed read has to be ruled out before missing() is asked, or it could be reported as
        // a filial without a position.
        if (!at.status.ok())
            return unread(at.status);
        o.lat = at.lat;
        o.lon = at.lon;
        if (at.missing())
            return fail(kExitNoPosition, QStringLiteral("filial %1 has no position").arg(o.filial));
    }
    // Applies to both sources of the centre. Fixed notation with six decimals keeps exponents out
    // of the message: 59.9386 is shown as 59.938600.
    if (!renderer.covers(o.lat, o.lon))
        return fail(kExitOutsideMap, QStringLiteral("%1,%2 lies outside the map")
                                         .arg(o.lat, 0, 'f', 6)
                                         .arg(o.lon, 0, 'f', 6));

    // The size is multiplied and the scale passed along as well, so that the same ground gets more
    // pixels: the default 240x217 becomes 480x434 at scale 2. The largest picture is thus
    // 8192x8192.
    CMapView view = CMapView::around(o.lat, o.lon, o.zoom, o.size * o.scale, o.scale);
    // The marker stands for a filial; a place given with --at is drawn without one.
    view.marker = o.hasFilial;
    CMapRenderer::Drawn drawn;
    const QImage image = renderer.render(view, &drawn);
    if (!drawn.ok)
        return fail(kExitDamagedMap, QStringLiteral("%1: the street map is damaged").arg(dbPath));
    // Encoding into memory keeps an encoder failure away from the output file and gives the exact
    // byte count that the write below is compared with.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return fail(kExitCannotWrite, QStringLiteral("%1: %2").arg(o.out, writer.errorString()));
    // Written beside the file and renamed over it only when whole: a full
    // disk leaves the earlier picture, or none, never half of one. The
    // flush is checked on its own: the commit does not notice a buffered
    // write that failed.
    QSaveFile file(o.out);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.flush()) {
        // Copied before cancelWriting(), so that the message describes the step that failed and
        // not the cancelling.
        const QString error = file.errorString();
        file.cancelWriting();
        return fail(kExitCannotWrite, QStringLiteral("%1: %2").arg(o.out, error));
    }
    // Only here does the new picture take the name given with --out; if this fails, the earlier
    // file stays in place.
    if (!file.commit())
        return fail(kExitCannotWrite, QStringLiteral("%1: %2").arg(o.out, file.errorString()));
    // Width and height are those of the finished image in pixels, so they can differ from --size
    // when the scale is 2.
    write(stdout, QStringLiteral("zorvik-map: %1 (%2x%3, zoom %4): %5 map rows, %6 street names, "
                                 "%7 stations named\n")
                      .arg(o.out)
                      .arg(image.width())
                      .arg(image.height())
                      .arg(o.zoom)
                      .arg(drawn.rows)
                      .arg(drawn.streets.size())
                      .arg(drawn.stations.size()));
    // The picture has been written in this case too and the status stays 0, so a script learns of
    // an incomplete map only from this line. A cut picture is reported even when no row was
    // skipped.
    if (drawn.skipped > 0 || drawn.cut)
        write(stdout,
              QStringLiteral("zorvik-map: %1 map rows left out (too large, or reaching "
                             "outside their box)%2\n")
                  .arg(drawn.skipped)
                  .arg(drawn.cut ? QStringLiteral("; the picture was cut short by its limits")
                                 : QString()));
    return kExitOk;
}
