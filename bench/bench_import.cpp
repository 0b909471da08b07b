// The import of a synthetic extract the size of a region: over two million
// nodes, 200,000 named shops, cafes, offices and the like of the import's
// tag table as nodes and as outlines, 300,000 buildings with addresses (some
// drawn as multipolygons), roads of untagged nodes, and metro stations, with
// telephones, hours in the forms mappers write, brands and keywords, spread
// over a region around a city. The extract is written once into the build
// folder (ZORVIK_BENCH_EXTRACT to put it elsewhere); the benchmark runs
// zorvik-import on it and reports the wall time, the tool's peak memory and
// the share of opening hours it understood.

#include "OsmTagTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <iterator>
#include <osmium/builder/osm_object_builder.hpp>
#include <osmium/io/pbf_output.hpp>
#include <osmium/io/writer.hpp>
#include <osmium/memory/buffer.hpp>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

// Together these give 70 + 170,000 + 330,000 x 4 + 60,000 x 10 = 2,090,070 nodes, 390,000 ways and
// 5,000 relations.
constexpr int kNodePlaces = 170000;
constexpr int kOutlinePlaces = 30000;
constexpr int kBuildings = 300000;
constexpr int kMultipolygonBuildings = 5000; // of the buildings
constexpr int kRoads = 60000;
constexpr int kRoadNodes = 10;
constexpr int kStations = 70;

// An empty variable counts as unset. The path is worked out anew on each call, so the variable
// must not change while the program runs.
QString extractPath() {
    const QByteArray env = qgetenv("ZORVIK_BENCH_EXTRACT");
    return env.isEmpty() ? QStringLiteral(ZORVIK_BENCH_EXTRACT_DEFAULT)
                         : QString::fromLocal8Bit(env);
}

// Tagged nodes go straight into the buffer. Bare points, rings and roads are first collected in
// vectors, then written so that the file holds all nodes, then all ways, then all relations, with
// ids rising within each type. make() is meant to run once per object, as it closes the writer at
// its end.
class CExtractMaker {
public:
    explicit CExtractMaker(const std::string& path)
        : m_writer(osmium::io::File(path, "pbf"), osmium::io::overwrite::allow) {}

    void make() {
        for (int i = 0; i < kStations; ++i)
            node({{"railway", "station"},
                  {"station", "subway"},
                  {"name", "Станция " + std::to_string(i + 1)}});
        // Points of the outlines and the buildings first: a reader needs the
        // nodes before the ways that use them.
        for (int i = 0; i < kNodePlaces; ++i)
            node(place(i));
        // One loop makes the rings of outlined places and buildings alike, so m_rings[i] belongs
        // to object i of the second loop below. Indices 0 to 29,999 are places, the rest
        // buildings.
        for (int i = 0; i < kOutlinePlaces + kBuildings; ++i) {
            const double lat = lat0();
            const double lon = lon0();
            std::vector<std::int64_t> ring;
            // The corners run counter-clockwise from the south-west one. At 60 degrees north the
            // box is about 17 m wide and 22 m high.
            for (const auto& [dy, dx] :
                 {std::pair{0.0, 0.0}, {0.0, 0.0003}, {0.0002, 0.0003}, {0.0002, 0.0}})
                ring.push_back(pointAt(lat + dy, lon + dx));
            // A way is closed by repeating the id of its first node, not by a second node at the
            // same place: four points, five references.
            ring.push_back(ring.front());
            m_rings.push_back(std::move(ring));
        }
        // Each road is a straight diagonal of ten points, about 430 m long. Its points are its
        // own, so roads never share a node where they cross.
        for (int i = 0; i < kRoads; ++i) {
            double lat = lat0();
            double lon = lon0();
            std::vector<std::int64_t> road;
            for (int k = 0; k < kRoadNodes; ++k) {
                road.push_back(pointAt(lat, lon));
                lat += 0.0004;
                lon += 0.0003;
            }
            m_roads.push_back(std::move(road));
        }
        // The points got their ids after the 170,070 tagged nodes, so writing them now keeps node
        // ids ascending. It must come before the first way().
        flushNodes();
        const Tags building{{"building", "yes"}};
        // Relations wait here until the roads are written too, because all ways come before the
        // first relation.
        std::vector<std::pair<std::int64_t, Tags>> relations;
        for (int i = 0; i < kOutlinePlaces + kBuildings; ++i) {
            // The last 5,000 of the 330,000 indices, from 325,000 on, so an outlined place is
            // never a multipolygon.
            const bool multipolygon = i >= kOutlinePlaces + kBuildings - kMultipolygonBuildings;
            // Outlined places are numbered on from the node places, 170,000 to 199,999, which
            // keeps the "Место" names distinct.
            Tags tags = i < kOutlinePlaces
                            ? place(kNodePlaces + i)
                            : Tags{{"building", "yes"},
                                   {"addr:street", street()},
                                   {"addr:housenumber", std::to_string(1 + m_rnd() % 120)}};
            if (i < kOutlinePlaces)
                tags.emplace_back("building", "yes");
            if (multipolygon) {
                // The outline is the relation's only outer way; the address
                // and the building tag are on the relation.
                way(m_rings[i], {});
                tags.emplace_back("type", "multipolygon");
                // m_wayId still holds the id of the outline just written. Another way() in between
                // would make the relation point at the wrong way.
                relations.emplace_back(m_wayId, std::move(tags));
            } else {
                way(m_rings[i], tags);
            }
        }
        for (const auto& road : m_roads)
            way(road, {{"highway", "residential"}, {"name", street()}});
        for (const auto& [outer, tags] : relations)
            relation(outer, tags);
        flushWays();
        // Closing explicitly lets a late write error reach the caller as an exception; the
        // writer's destructor would swallow it.
        m_writer.close();
    }

private:
    using Tags = std::vector<std::pair<std::string, std::string>>;

    // A region: a city and the towns around it, two degrees by four.
    double lat0() { return 59.0 + (m_rnd() % 2000000) / 1000000.0; }
    // Both draws are in whole millionths of a degree: latitude from 59.0 up to but not including
    // 61.0, longitude from 28.5 up to but not including 32.5.
    double lon0() { return 28.5 + (m_rnd() % 4000000) / 1000000.0; }
    // Four kinds by 3,000 numbers allow 12,000 different names, so buildings and roads repeat the
    // same streets many times.
    std::string street() {
        static const char* const kinds[] = {"улица", "проспект", "переулок", "набережная"};
        return std::string(kinds[m_rnd() % 4]) + " Улица" + std::to_string(m_rnd() % 3000);
    }

    // Makes the tags of one place; i only serves to make its name and website unique. The
    // percentages below are drawn independently, so a place may have all of the optional tags or
    // none.
    Tags place(int i) {
        const auto& table = COsmTagTable::rubrics();
        // A tenth belong to 300 chains, each chain in one line of trade.
        const bool chain = m_rnd() % 10 == 0;
        const unsigned brand = m_rnd() % 300;
        // For a chain the row depends on the brand number alone: in a table of 40 rows brand 250
        // would take row 10 every time. Other places draw a row at random. The table must not be
        // empty, or the remainder divides by zero.
        const COsmTagTable::Rubric& r = table[(chain ? brand : m_rnd()) % table.size()];
        Tags t{{r.key, r.value}};
        t.emplace_back("name",
                       chain ? "Сеть " + std::to_string(brand) : "Место " + std::to_string(i));
        // Copies the name, which must still be the last tag added at this point.
        if (chain)
            t.emplace_back("brand", t.back().second);
        if (m_rnd() % 100 < 70) {
            t.emplace_back("addr:street", street());
            t.emplace_back("addr:housenumber",
                           std::to_string(1 + m_rnd() % 120) + (m_rnd() % 5 == 0 ? "к2" : ""));
        }
        // The number after the code has seven digits, from 2000000 to 8999999.
        if (m_rnd() % 100 < 60)
            t.emplace_back("phone", "+7 812 " + std::to_string(2000000 + m_rnd() % 7000000));
        if (m_rnd() % 100 < 50) {
            // The forms of Russian city data, with a few that no reader
            // could turn into hours.
            static const char* const kHours[] = {
                "24/7",
                "Mo-Fr 09:00-20:00; Sa 10:00-18:00",
                "Mo-Fr 10:00-19:00, Sa 11:00-17:00",
                "Mo-Su 09:00-21:00; PH off",
                "Mo-Fr 09:00-13:00,14:00-18:00; Sa,Su off",
                "Mo-Th 10:00-22:00; Fr-Sa 10:00-02:00",
                "Mo-Su 10:00-22:00",
                "Mo-Fr 08:00-20:00; Sa-Su 10:00-18:00; PH off",
                "Mo-Fr 09:00-18:00 \"по записи\"",
                "по будням",
            };
            // The ten forms are equally likely, so each turns up in about 5% of all places.
            t.emplace_back("opening_hours", kHours[m_rnd() % std::size(kHours)]);
        }
        if (m_rnd() % 100 < 20)
            t.emplace_back("website", "https://place" + std::to_string(i) + ".example");
        // Given whatever the rubric is, and with two values in one tag, parted by a semicolon.
        if (m_rnd() % 100 < 15)
            t.emplace_back("cuisine", "pizza;coffee_shop");
        return t;
    }

    // Only reserves an id and remembers the place; flushNodes() writes the node later.
    // osmium::Location takes the longitude first.
    std::int64_t pointAt(double lat, double lon) {
        const std::int64_t id = ++m_nodeId;
        m_points.emplace_back(id, osmium::Location(lon, lat));
        return id;
    }

    void node(const Tags& tags) {
        const std::int64_t id = ++m_nodeId;
        {
            // The inner block matters: the builders finish the object in their destructors, the
            // tag list before its node, and only then may the buffer be committed.
            osmium::builder::NodeBuilder b(m_buffer);
            b.set_id(id).set_version(1).set_location(osmium::Location(lon0(), lat0()));
            osmium::builder::TagListBuilder t(b);
            for (const auto& [k, v] : tags)
                t.add_tag(k, v);
        }
        m_buffer.commit();
        spill();
    }

    void flushNodes() {
        for (const auto& [id, loc] : m_points) {
            {
                osmium::builder::NodeBuilder b(m_buffer);
                b.set_id(id).set_version(1).set_location(loc);
            }
            m_buffer.commit();
            spill();
        }
        // Once written, the points are dropped, so a second call would not write them twice.
        m_points.clear();
    }

    void way(const std::vector<std::int64_t>& ring, const Tags& tags) {
        {
            osmium::builder::WayBuilder b(m_buffer);
            b.set_id(++m_wayId).set_version(1);
            {
                // The node list has its own block because it must be finished before the tag list
                // starts: both append to the same buffer.
                osmium::builder::WayNodeListBuilder n(b);
                for (std::int64_t ref : ring)
                    n.add_node_ref(ref);
            }
            osmium::builder::TagListBuilder t(b);
            for (const auto& [k, v] : tags)
                t.add_tag(k, v);
        }
        m_buffer.commit();
        spill();
    }

    void relation(std::int64_t outer, const Tags& tags) {
        {
            osmium::builder::RelationBuilder b(m_buffer);
            b.set_id(++m_relationId).set_version(1);
            {
                osmium::builder::RelationMemberListBuilder m(b);
                m.add_member(osmium::item_type::way, outer, "outer");
            }
            osmium::builder::TagListBuilder t(b);
            for (const auto& [k, v] : tags)
                t.add_tag(k, v);
        }
        m_buffer.commit();
        spill();
    }

    // Hands over whatever is left in the buffer, relations included, so it has to follow the last
    // object.
    void flushWays() { spill(true); }

    // Called only after a commit, so no half-built object is handed over. Passing the buffer on at
    // 8 MiB, half its capacity, seldom makes it grow and keeps memory bounded however large the
    // extract is.
    void spill(bool all = false) {
        if (all || m_buffer.committed() > 8 * 1024 * 1024) {
            m_writer(std::move(m_buffer));
            // The old buffer was moved into the writer and can't be written to any more, so a new
            // one takes its place.
            m_buffer =
                osmium::memory::Buffer(16 * 1024 * 1024, osmium::memory::Buffer::auto_grow::yes);
        }
    }

    osmium::io::Writer m_writer;
    osmium::memory::Buffer m_buffer{16 * 1024 * 1024, osmium::memory::Buffer::auto_grow::yes};
    // The seed is fixed so that one build writes the same data each time. Adding, removing or
    // reordering a draw changes everything generated after it.
    std::mt19937 m_rnd{17};
    // Nodes, ways and relations are numbered apart, each from 1, since the counters are raised
    // before use.
    std::int64_t m_nodeId = 0;
    std::int64_t m_wayId = 0;
    std::int64_t m_relationId = 0;
    std::vector<std::pair<std::int64_t, osmium::Location>> m_points;
    std::vector<std::vector<std::int64_t>> m_rings;
    std::vector<std::vector<std::int64_t>> m_roads;
};

// An existing file is taken as it is, whatever counts it was made with; delete it after changing
// the generator or the tag table.
bool ensureExtract(const QString& path) {
    if (QFileInfo::exists(path))
        return true;
    std::fprintf(stderr, "writing a synthetic region of %d named objects and %d buildings to %s\n",
                 kNodePlaces + kOutlinePlaces, kBuildings, qPrintable(path));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // osmium reports failures to open or write by throwing; here they become a message and false,
    // which ends the program with status 1.
    try {
        CExtractMaker(QFile::encodeName(path).toStdString()).make();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot write the extract: %s\n", e.what());
        return false;
    }
    return true;
}

void importExtract(benchmark::State& state) {
    long peakKiB = 0;
    for (auto _ : state) {
        // A fresh folder for each iteration, so the tool never finds an earlier city. It is
        // removed when the iteration ends.
        QTemporaryDir out;
        QProcess tool;
        // Errors and progress go straight to the terminal, while standard output stays in the pipe
        // to be searched for the summary.
        tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tool.start(QStringLiteral(ZORVIK_IMPORT_BIN),
                   {QStringLiteral("--out"), out.filePath(QStringLiteral("city")), extractPath()});
        // -1 waits without a time limit. A tool that can't be started also ends up here, as the
        // wait then returns false.
        if (!tool.waitForFinished(-1) || tool.exitCode() != 0) {
            state.SkipWithError("zorvik-import failed");
            break;
        }
        const QByteArray summary = tool.readAllStandardOutput();
        std::fputs(summary.constData(), stderr);
        // "opening hours understood: N of M (P%)"
        const qsizetype at = summary.indexOf("opening hours understood:");
        // Without the line the counter is simply left out. From "... 90 of 120 (75%)" the text
        // between the bracket and the percent sign, "75", is taken.
        if (at >= 0) {
            const QByteArray line = summary.mid(at, summary.indexOf('\n', at) - at);
            const qsizetype open = line.indexOf('(');
            state.counters["hours_understood_pct"] =
                line.mid(open + 1, line.indexOf('%') - open - 1).toDouble();
        }
        // The largest resident size of any finished child: the tool's.
        rusage usage{};
        // Counts only children that have been waited for, which waitForFinished() has done by now.
        // On Linux ru_maxrss is in KiB.
        getrusage(RUSAGE_CHILDREN, &usage);
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["extract_MiB"] =
        static_cast<double>(QFileInfo(extractPath()).size()) / 1048576.0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The extract is written before the benchmark runs, so making it never counts towards the
    // import's time.
    if (!ensureExtract(extractPath()))
        return 1;
    // Real time is reported because the work is done in a child process, which this process's own
    // CPU time would miss. One iteration is enough for a run this long.
    benchmark::RegisterBenchmark("import/synthetic_region", importExtract)
        ->Unit(benchmark::kSecond)
        ->Iterations(1)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
