// zorvik-import on extracts written by the test: house numbers and streets
// as mappers write them, read back through the list row, the card and
// zorvik-query; damaged coordinates in .osm and .pbf files; and an extract
// whose folder name is not UTF-8.

#include "ToolOutcome.h"
#include "cardmodel/CardData.h"
#include "data/Database.h"
#include "listing/ListRows.h"
#include "listing/RowTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <protozero/pbf_writer.hpp>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Outcome = CToolOutcome;

// Takes the tool's path as a plain C string because ZORVIK_IMPORT_BIN and ZORVIK_QUERY_BIN are
// macros; its bytes are read as UTF-8.
Outcome run(const char* bin, const QStringList& args) {
    return runTool(QString::fromUtf8(bin), args);
}

// A failed ASSERT in here returns from this helper alone, so the calling test carries on and fails
// again at its import. The file is flushed and closed when f goes out of scope, before the caller
// starts the tool.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Coordinates are text, not double, because the tests write values a double cannot hold: "-1e400"
// would turn into infinity and "5e-400" into zero before they reached the file.
struct Node {
    std::int64_t id;
    QString lat; // as the file writes it
    QString lon;
    QString name;
    QString street;
    QString house;
};

// Builds an .osm document in which each node is a cafe. Values go into single-quoted attributes
// unescaped, so a name or street must not contain an apostrophe, & or <. bounds is the ready
// attribute text of the bounds element; when empty, the element is left out.
QByteArray osm(const std::vector<Node>& nodes, const QString& bounds = {}) {
    QString xml = QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>\n<osm version='0.6'>\n");
    if (!bounds.isEmpty())
        xml += QStringLiteral("<bounds %1/>\n").arg(bounds);
    for (const Node& n : nodes) {
        // The first arg() fills %1; the three-argument one then fills %2 to %4 in a single pass,
        // so a percent sign and digit inside a name would not be taken for a placeholder.
        xml += QStringLiteral("<node id='%1' lat='%2' lon='%3' version='1'>"
                              "<tag k='amenity' v='cafe'/><tag k='name' v='%4'/>")
                   .arg(n.id)
                   .arg(n.lat, n.lon, n.name);
        // The street decides for both address tags: with an empty street the house is not written
        // either.
        if (!n.street.isEmpty())
            xml += QStringLiteral("<tag k='addr:street' v='%1'/><tag k='addr:housenumber' "
                                  "v='%2'/>")
                       .arg(n.street, n.house);
        xml += QStringLiteral("</node>\n");
    }
    return (xml + QStringLiteral("</osm>\n")).toUtf8();
}

// ---- .pbf written by hand, so that a block may carry what no writer would.

std::string blob(const std::string& type, const std::string& data) {
    // A block on disk is a four-byte length, a header and a body. The body is built first because
    // the header has to state its size.
    std::string body;
    {
        protozero::pbf_writer b(body);
        b.add_bytes(1, data); // raw
        // The size of the data once unpacked; as it is stored raw here, that is simply its length.
        b.add_int32(2, static_cast<std::int32_t>(data.size()));
    }
    std::string header;
    {
        protozero::pbf_writer h(header);
        h.add_string(1, type);
        h.add_int32(3, static_cast<std::int32_t>(body.size()));
    }
    // The length prefix counts the header alone and goes most significant byte first. For the
    // OSMHeader block the header takes 13 bytes (11 for the type, 2 for the body size of 32), so
    // the prefix is 0, 0, 0, 13.
    const auto n = static_cast<std::uint32_t>(header.size());
    std::string out{static_cast<char>(n >> 24), static_cast<char>(n >> 16),
                    static_cast<char>(n >> 8), static_cast<char>(n)};
    return out + header + body;
}

// Coordinates are the bare integers of the format, 64 bits wide, so a test can store a latitude of
// 900° as 9,000,000,000 units.
struct PbfNode {
    std::int64_t id;
    std::int64_t lat; // in units of the block's granularity
    std::int64_t lon;
    std::string name;
};

// One header block and one block of dense nodes, each a named cafe.
QByteArray pbf(const std::vector<PbfNode>& nodes, std::optional<std::uint64_t> granularity) {
    // With no granularity given the field is left out and a reader falls back on the format's
    // default of 100 nanodegrees, the unit deg() produces.
    std::string head;
    {
        protozero::pbf_writer h(head);
        // Features a reader has to support to accept the file; DenseNodes is declared because the
        // nodes below are stored that way.
        h.add_string(4, "OsmSchema-V0.6");
        h.add_string(4, "DenseNodes");
    }
    std::string block;
    {
        protozero::pbf_writer b(block);
        {
            // A nested writer fills in its length when destroyed, and its parent may not be
            // written to before that; hence the inner scopes here and around the group.
            protozero::pbf_writer strings(b, 1);
            // Tags refer to these strings by position. Position 0 stays empty because 0 ends a
            // node's tags in the dense list; amenity, cafe and name are 1, 2 and 3, and the nodes'
            // own names start at 4.
            for (const char* s : {"", "amenity", "cafe", "name"})
                strings.add_string(1, s);
            for (const PbfNode& n : nodes)
                strings.add_string(1, n.name);
        }
        {
            protozero::pbf_writer group(b, 2);
            // Declared after group, so it is destroyed, and its length written, first.
            protozero::pbf_writer dense(group, 2);
            std::vector<std::int64_t> ids, lats, lons;
            std::vector<std::int32_t> tags;
            // Dense nodes store each id and coordinate as the difference from the previous node,
            // the first one from zero: ids 1, 2, 3 become 1, 1, 1. Differences need 64 bits too:
            // from 59.94° to 900° is about 8.4 billion units.
            std::int64_t id = 0, lat = 0, lon = 0;
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                ids.push_back(nodes[i].id - id);
                lats.push_back(nodes[i].lat - lat);
                lons.push_back(nodes[i].lon - lon);
                id = nodes[i].id;
                lat = nodes[i].lat;
                lon = nodes[i].lon;
                // One node's tags as key, value, key, value, end mark: the first node gives 1 2 3
                // 4 0 and the second 1 2 3 5 0.
                tags.insert(tags.end(), {1, 2, 3, static_cast<std::int32_t>(4 + i), 0});
            }
            // The differences can be negative and are stored zigzag-encoded (sint64), while the
            // tag positions are plain int32. Swapping the two kinds would still make a readable
            // file, but with other numbers in it.
            dense.add_packed_sint64(1, ids.begin(), ids.end());
            dense.add_packed_sint64(8, lats.begin(), lats.end());
            dense.add_packed_sint64(9, lons.begin(), lons.end());
            dense.add_packed_int32(10, tags.begin(), tags.end());
        }
        // Written as a 64-bit number although the format declares an int32, so that 2^40 can be
        // stored at all; ~0 comes out as the ten bytes that encode -1.
        if (granularity)
            b.add_uint64(17, *granularity);
    }
    // The header block has to come before the data.
    const std::string file = blob("OSMHeader", head) + blob("OSMData", block);
    // The length is passed explicitly because the bytes contain zeros, the first of them at the
    // very start of the length prefix.
    return QByteArray(file.data(), static_cast<int>(file.size()));
}

// Degrees in the default granularity of 100 nanodegrees.
std::int64_t deg(double d) {
    // Cuts off the fraction, so a result may be one unit short, about a centimetre on the ground.
    // The result is 64-bit because 900° does not fit in 32.
    return static_cast<std::int64_t>(d * 1e7);
}

// Returns one string per line of zorvik-query's output, its fields separated by tabs. Skipping
// empty parts drops the piece after the last newline, so the list's size is the number of
// organisations found.
QStringList queryRows(const QString& dir, const QStringList& criteria) {
    const Outcome o =
        run(ZORVIK_QUERY_BIN, QStringList{QStringLiteral("--data-dir"), dir} + criteria);
    // EXPECT, since ASSERT cannot be used in a function that returns a value; a failed run is
    // reported and the caller then sees whatever rows were printed.
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    return o.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// A corner house keeps both its numbers; a building follows its house in
// the list row as on the card; a street of no known kind ends at its name.
// A Russian town, an American and a German street in one extract.
TEST(ImportedAddresses, HouseNumbersAndStreetsAsMappersWriteThem) {
    QTemporaryDir dir;
    const QString extract = dir.filePath(QStringLiteral("town.osm"));
    // The slash in "5/2" belongs to the house, while "к1" is split off as the korpus: "12к1" is
    // stored as 12 and 1, and "5/2 к1" as 5/2 and 1. The German "5a" is stored as "5A".
    writeFile(extract, osm({
                           {1, "56.84", "60.60", "Угловой", "улица Ленина", "5/2"},
                           {2, "56.84", "60.61", "Корпусный", "улица Ленина", "12к1"},
                           {3, "56.84", "60.62", "Вокзальный", "Вокзальная магистраль", "3"},
                           {4, "56.84", "60.63", "Blue Bottle", "7th Street", "1612"},
                           {5, "56.84", "60.64", "Bäckerei Kamps", "Hauptstraße", "5a"},
                           {6, "56.84", "60.65", "Угол с корпусом", "улица Ленина", "5/2 к1"},
                       }));
    const QString out = dir.filePath(QStringLiteral("town"));
    const Outcome imported = run(ZORVIK_IMPORT_BIN, {QStringLiteral("--out"), out, extract});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();

    CDatabase db;
    ASSERT_TRUE(db.open(QDir(out).filePath(QStringLiteral("test.db"))));
    ASSERT_TRUE(db.attachDefaults(out).ok());
    // The leading space in each row text is part of what is expected; the card's text has none.
    const struct {
        const char* name;
        const char* row;  // the list row's address line
        const char* card; // the card's address line
        const char* house;
        const char* korpus;
    } cases[] = {
        {"Угловой", " Ленина ул., 5/2", "Ленина ул., д.5/2", "5/2", ""},
        {"Корпусный", " Ленина ул., 12, корп.1", "Ленина ул., д.12, корп.1", "12", "1"},
        {"Вокзальный", " Вокзальная магистраль, 3", "Вокзальная магистраль, д.3", "3", ""},
        {"Blue Bottle", " 7th Street, 1612", "7th Street, д.1612", "1612", ""},
        {"Bäckerei Kamps", " Hauptstraße, 5A", "Hauptstraße, д.5A", "5A", ""},
        {"Угол с корпусом", " Ленина ул., 5/2, корп.1", "Ленина ул., д.5/2, корп.1", "5/2", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name goes into the SQL text as it is, so a case's name must not contain an
        // apostrophe. A name that is not found gives -1 and stops the test at the next line.
        const int id = db.readInt(QStringLiteral("select rowid from filial_name_sprav where "
                                                 "filial_name = '%1';")
                                      .arg(QString::fromUtf8(c.name))
                                      .toUtf8())
                           .valueOr(-1);
        ASSERT_GT(id, 0);
        // coalesce lets a null korpus pass as an empty one; without it the whole joined text would
        // be null. The corner house reads "5/2|", the one with a building "12|1".
        EXPECT_EQ(db.readText(CDatabase::format("select house||'|'||coalesce(korpus, '') from "
                                                "filial_name_sprav where rowid = %d;",
                                                id))
                      .valueOr(QString()),
                  QString::fromUtf8(c.house) + QLatin1Char('|') + QString::fromUtf8(c.korpus));
        // The row as the grid draws it, one by one and a page at a time.
        EXPECT_EQ(CRowTexts::address(db, id).value(), QString::fromUtf8(c.row));
        EXPECT_EQ(CListRows::readTexts(db, {id}).value(id).m_address, QString::fromUtf8(c.row));
        CCardData card;
        card.load(db, id, Vip::Ordinary);
        EXPECT_EQ(card.m_address, QString::fromUtf8(c.card));
        // zorvik-query's address field is the row's.
        const QStringList rows = queryRows(out, {QStringLiteral("--name"), c.name});
        // Exactly one row has to match before rows[0] may be read, so no case's name may also find
        // another case's organisation.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].section(QLatin1Char('\t'), 4, 4), QString::fromUtf8(c.row));
    }
}

// A coordinate that names no place is not stored as one: the object on it is
// skipped and counted, whatever the reader would have made of it.
TEST(ImportDamage, DamagedCoordinatesAreSkippedAndCounted) {
    QTemporaryDir dir;
    // These two go into every extract below, so that a file with one damaged node still has places
    // to import and the run can end with 0.
    const std::vector<PbfNode> good = {{1, deg(59.93), deg(30.31), "Кофейня"},
                                       {2, deg(59.94), deg(30.32), "Булочная"}};
    std::vector<PbfNode> wrapped = good;
    // 9,000,000,000 units cut to 32 bits leave 410,065,408, which is 41.0°: a believable latitude
    // that a range check made afterwards would let through.
    wrapped.push_back({3, deg(900), deg(30.33), "Девятьсот"}); // libosmium: 41.0°
    std::vector<PbfNode> east = good;
    // Cut to 32 bits this would be about -70.5°, again a believable value; the check by name
    // further down is what would find it stored.
    east.push_back({3, deg(59.95), deg(-500), "Восток"});
    const Node ok1{1, "59.93", "30.31", "Кофейня", {}, {}};
    const Node ok2{2, "59.94", "30.32", "Булочная", {}, {}};
    // One damaged node costs only itself, so those runs end with 0. A damaged granularity applies
    // to the whole block and leaves no organisation to import, so those end with 5.
    const struct {
        const char* name;
        const char* file;
        QByteArray bytes;
        int exitCode;
        const char* says;   // on stdout when it runs, stderr when it fails
        int damagedObjects; // "damaged coordinates" in the summary
    } cases[] = {
        {"a .pbf latitude of 900°", "wrap.osm.pbf", pbf(wrapped, 100), 0,
         "nodes with damaged coordinates, placed nowhere: 1", 1},
        {"a .pbf longitude of -500°", "east.osm.pbf", pbf(east, std::nullopt), 0,
         "nodes with damaged coordinates, placed nowhere: 1", 1},
        {"a .pbf granularity of 0", "zero.osm.pbf", pbf(good, 0), 5, "no organisation", 0},
        {"a .pbf granularity of 2^40", "huge.osm.pbf", pbf(good, 1ULL << 40), 5, "no organisation",
         0},
        {"a negative .pbf granularity", "neg.osm.pbf", pbf(good, ~0ULL), 5, "no organisation", 0},
        {"an .osm latitude of 1e308", "big.osm",
         osm({ok1, ok2, {3, "1e308", "30.33", "Огромная", {}, {}}}), 0,
         "nodes with damaged coordinates, placed nowhere: 1", 1},
        {"an .osm longitude of -1e400", "huger.osm",
         osm({ok1, ok2, {3, "59.95", "-1e400", "Бездна", {}, {}}}), 0,
         "nodes with damaged coordinates, placed nowhere: 1", 1},
        {"an .osm latitude of 95", "pole.osm", osm({ok1, ok2, {3, "95", "30.33", "Полюс", {}, {}}}),
         0, "nodes with damaged coordinates, placed nowhere: 1", 1},
        // Bounds that name no place bound nothing: before, every object lay
        // outside them.
        {"damaged .osm bounds", "bounds.osm",
         osm({ok1, ok2}, QStringLiteral("minlat='59' minlon='30' maxlat='1e308' maxlon='31'")), 0,
         "filials of 2 organisations", 0},
        // A tiny latitude is a place on the equator.
        {"an .osm latitude of 5e-400", "equator.osm",
         osm({ok1, ok2, {3, "5e-400", "30.33", "Экватор", {}, {}}}), 0,
         "filials of 3 organisations", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString extract = dir.filePath(QString::fromUtf8(c.file));
        writeFile(extract, c.bytes);
        const QString out = dir.filePath(QStringLiteral("out"));
        const Outcome o = run(ZORVIK_IMPORT_BIN, {QStringLiteral("--out"), out, extract});
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err.toStdString();
        EXPECT_TRUE((c.exitCode == 0 ? o.out : o.err).contains(QString::fromUtf8(c.says)))
            << o.out.toStdString() << o.err.toStdString();
        // The line break tells the summary's row from the line about nodes, where a comma follows
        // the same words.
        EXPECT_EQ(o.out.contains(QStringLiteral("damaged coordinates\n")), c.damagedObjects > 0)
            << o.out.toStdString();
        if (c.damagedObjects) {
            EXPECT_TRUE(o.out.contains(
                QStringLiteral("      %1  damaged coordinates\n").arg(c.damagedObjects)))
                << o.out.toStdString();
        }
        if (c.exitCode != 0) {
            // A failed import must not leave its output folder behind, so there is nothing to open
            // or remove before the next case.
            EXPECT_FALSE(QFile::exists(out));
            continue;
        }
        // Only the good places are stored, where the file put them.
        CDatabase db;
        ASSERT_TRUE(db.open(QDir(out).filePath(QStringLiteral("test.db"))));
        // Looks for the wrapped 41.0° on both axes; the good places lie near 59.9 and 30.3, clear
        // of that window. The fallback of -1 keeps a failed query from passing as a count of zero.
        EXPECT_EQ(db.readInt("select count(*) from coord_sprav where abs(coord_x) > 180 or "
                             "abs(coord_y) > 180 or (coord_x between 40.9 and 41.1) or "
                             "(coord_y between 40.9 and 41.1);")
                      .valueOr(-1),
                  0);
        // The cafe on the equator is missing from this list on purpose: its latitude is valid and
        // it has to be kept.
        EXPECT_EQ(db.readInt("select count(*) from filial_name_sprav where filial_name in "
                             "('Девятьсот', 'Восток', 'Огромная', 'Бездна', 'Полюс');")
                      .valueOr(-1),
                  0);
        // The cases share one output folder, so the database is closed and the folder removed for
        // the next import to start from nothing.
        db.close();
        QDir(out).removeRecursively();
    }
    // Runs after all the cases, failed imports included: no working folder may remain beside the
    // output. The names start with a dot, so they are listed only with QDir::Hidden.
    EXPECT_TRUE(
        QDir(dir.path())
            .entryList({QStringLiteral(".zorvik-import-*")}, QDir::AllEntries | QDir::Hidden)
            .isEmpty());
}

// An extract in a folder whose name is not UTF-8 is read in the format its
// real name says, .osm and .pbf alike.
TEST(ImportPaths, AnExtractInAFolderWhoseNameIsNotUtf8) {
    QTemporaryDir dir;
    // The bytes are not valid UTF-8: \xc7 needs a continuation byte after it, which \xf0 is not,
    // and \xff occurs nowhere in UTF-8. A QString could not carry them unchanged, so the folder
    // and file are made with C calls on raw bytes.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/\xc7\xf0\xff";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const Node a{1, "59.93", "30.31", "Кофейня", "Невский проспект", "1"};
    const Node b{2, "59.94", "30.32", "Булочная", "Невский проспект", "2"};
    const struct {
        const char* file;
        QByteArray bytes;
    } cases[] = {
        {"city.osm", osm({a, b})},
        {"city.osm.pbf",
         pbf({{1, deg(59.93), deg(30.31), "Кофейня"}, {2, deg(59.94), deg(30.32), "Булочная"}},
             100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray path = folder + '/' + c.file;
        {
            FILE* f = std::fopen(path.constData(), "wb");
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(
                std::fwrite(c.bytes.constData(), 1, static_cast<std::size_t>(c.bytes.size()), f),
                static_cast<std::size_t>(c.bytes.size()));
            // Closed before the tool starts, so that the bytes are out of the buffer and in the
            // file.
            std::fclose(f);
        }
        // The shell passes the name's bytes as they are; QProcess passes text.
        QString escaped;
        // Each byte becomes a backslash and three octal digits, \xc7 for instance \307, so the
        // argument is plain ASCII and survives QProcess's text conversion. The cast keeps bytes
        // above 127 from being negative, and the fixed width keeps a digit that follows from
        // joining the escape.
        for (const char ch : path)
            escaped +=
                QStringLiteral("\\%1").arg(static_cast<unsigned char>(ch), 3, 8, QLatin1Char('0'));
        const QString out = dir.filePath(QStringLiteral("out"));
        QProcess p;
        // The arguments after the script arrive as $0, $1 and $2: the tool, the output folder and
        // the escaped path, which printf turns back into bytes. With exec the tool replaces the
        // shell, so the exit code and output are its own.
        p.start("/bin/sh", {"-c", "exec \"$0\" --out \"$1\" \"$(printf \"$2\")\"",
                            ZORVIK_IMPORT_BIN, out, escaped});
        const Outcome o = finishTool(p);
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_FALSE(o.err.contains(QStringLiteral("Could not detect"))) << o.err.toStdString();
        // Finding the cafe shows that the extract was really parsed, not just accepted.
        EXPECT_EQ(queryRows(out, {QStringLiteral("--name"), QStringLiteral("Кофейня")}).size(), 1);
        QDir(out).removeRecursively();
        ::unlink(path.constData());
    }
    // QTemporaryDir cannot name this folder.
    ::rmdir(folder.constData());
}

// A way through a damaged node is drawn without it, and an organisation
// drawn as an outline on one is skipped as damaged: the street map ends
// where the good nodes end, as if the damaged one were not in the file.
TEST(ImportDamage, WaysThroughADamagedNodeLeaveItOut) {
    QTemporaryDir dir;
    // Writes the same town twice. The damaged version adds node 9, a reference to it at the end of
    // the street, and a bakery outlined through it; the clean one is what the map should look like
    // without them.
    const auto extract = [&](const char* name, bool withDamaged) {
        QString xml = QStringLiteral(
            "<?xml version='1.0'?><osm version='0.6'>"
            "<node id='1' lat='59.93' lon='30.31'><tag k='amenity' v='cafe'/>"
            "<tag k='name' v='Кофейня'/></node>"
            "<node id='2' lat='59.94' lon='30.32'/><node id='3' lat='59.95' lon='30.33'/>"
            "<node id='4' lat='59.95' lon='30.32'/>");
        if (withDamaged)
            xml += QStringLiteral("<node id='9' lat='1e308' lon='30.34'/>");
        xml += QStringLiteral("<way id='10'><nd ref='2'/><nd ref='3'/>%1"
                              "<tag k='highway' v='residential'/><tag k='name' v='Садовая'/></way>")
                   .arg(withDamaged ? QStringLiteral("<nd ref='9'/>") : QString());
        // The outline 2-3-9-4-2 would still close as a triangle without node 9, yet the bakery is
        // to be skipped: unlike the street, an organisation is not placed from the remaining
        // nodes.
        if (withDamaged)
            xml += QStringLiteral("<way id='11'><nd ref='2'/><nd ref='3'/><nd ref='9'/>"
                                  "<nd ref='4'/><nd ref='2'/><tag k='shop' v='bakery'/>"
                                  "<tag k='name' v='Булочная на нуле'/></way>");
        QString path = dir.filePath(QString::fromUtf8(name));
        writeFile(path, (xml + QStringLiteral("</osm>")).toUtf8());
        return path;
    };
    // Imports one extract into a folder named after it, "damaged" or "clean", so the two results
    // do not mix, and returns the tool's output with the map's extent as text. It uses EXPECT
    // because the lambda returns a value.
    const auto extent = [&](const QString& file) {
        const QString out = dir.filePath(QFileInfo(file).baseName());
        const Outcome o = run(ZORVIK_IMPORT_BIN, {QStringLiteral("--out"), out, file});
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        CDatabase db;
        EXPECT_TRUE(db.open(QDir(out).filePath(QStringLiteral("test.db"))));
        EXPECT_EQ(db.readInt("select count(*) from filial_name_sprav where filial_name = "
                             "'Булочная на нуле';")
                      .valueOr(-1),
                  0);
        return std::make_pair(o.out, db.readText("select min_x||' '||min_y||' '||max_x||' '||"
                                                 "max_y from map_extent;")
                                         .valueOr(QString()));
    };
    const auto [damagedOut, damaged] = extent(extract("damaged.osm", true));
    const auto [cleanOut, clean] = extent(extract("clean.osm", false));
    // A failed read gives an empty extent, and two empty ones would compare equal; this makes sure
    // there is an extent to compare.
    EXPECT_FALSE(clean.isEmpty());
    EXPECT_EQ(damaged, clean);
    // The one object counted is the bakery; the street that lost its last node is not, as it is
    // still drawn.
    EXPECT_TRUE(damagedOut.contains(QStringLiteral("      1  damaged coordinates\n")))
        << damagedOut.toStdString();
    EXPECT_TRUE(
        damagedOut.contains(QStringLiteral("nodes with damaged coordinates, placed nowhere: 1")))
        << damagedOut.toStdString();
}
