// Drawing the street map: one 480 x 640 view at zooms 12 to 17 at the
// centre of a synthetic city (and a view over rows no map writer makes,
// below) of 300,000 buildings and about 50,000 road
// segments (a grid of streets with houses in every block, a river, parks
// and stations), written once with the map writer the tools use. Reports
// how long the writing took and the map's size per 1,000 buildings.
//
//   ZORVIK_BENCH_MAP   the map file (default: the build folder's map300k.db)

#include "data/Database.h"
#include "data/MapModel.h"
#include "data/MapWriter.h"
#include "mapdraw/MapRenderer.h"
#include "platform/AppFonts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sqlite3.h>

namespace {

using namespace MapModel;

// The centre of the city. The latitude also fixes the scale used by metres().
constexpr double kLat = 59.93;
constexpr double kLon = 30.30;
constexpr int kLines = 160;      // streets each way: 2 x 160 x 159 segments
constexpr double kPitch = 75;    // metres between streets
// 300,000 houses at 12 to a block need 25,000 of the 159 x 159 = 25,281 blocks, so the last few
// blocks stay empty.
constexpr int kPerBlockSide = 4; // houses along a block's side, rows of 3 deep
constexpr int kBuildingsTarget = 300000;

// Turns metres on the ground into map units, in which the world is 1 wide. Mercator stretches
// lengths by 1 / cos(latitude), so at 59.93 degrees 75 m is about 0.0000037. One scale serves the
// whole city.
double metres(double m) {
    return m / (40075016.686 * std::cos(kLat * std::numbers::pi / 180.0));
}

// Streets each way, a row for each block between two crossings.
void addStreets(double x0, double y0, double pitch, std::int64_t& id, std::vector<Feature>& out,
                int* segments) {
    *segments = 0;
    // Direction 0 keeps y fixed along a street and direction 1 keeps x fixed, so the two sets
    // cross at every grid point.
    for (int dir = 0; dir < 2; ++dir)
        for (int i = 0; i < kLines; ++i) {
            // Of the 160 streets each way, 16 are primary (0, 10, 20 and so on), 16 secondary (5,
            // 15, 25 and so on) and 128 residential.
            const int cls = i % 10 == 0 ? Primary : i % 5 == 0 ? Secondary : Residential;
            const QString name = QStringLiteral("%1 %2").arg(dir ? "Линия" : "Улица").arg(i + 1);
            for (int j = 0; j + 1 < kLines; ++j) {
                // All 159 segments of a street carry the same name, and neighbours share an end
                // point.
                Feature f{id++, Road, cls, name, {}};
                for (int k : {j, j + 1})
                    f.points.push_back(dir ? Point{x0 + i * pitch, y0 + k * pitch}
                                           : Point{x0 + k * pitch, y0 + i * pitch});
                out.push_back(std::move(f));
                ++*segments;
            }
        }
}

// Houses: 12 per block, 15 m by 12 m, in rows of four.
void addHouses(double x0, double y0, double pitch, std::int64_t& id, std::vector<Feature>& out,
               int* buildings) {
    *buildings = 0;
    const double w = metres(15);
    const double h = metres(12);
    // The target is checked between blocks, not between houses, so blocks are always filled whole.
    // With a target that isn't a multiple of 12 the count would run over by up to 11.
    for (int bx = 0; bx + 1 < kLines && *buildings < kBuildingsTarget; ++bx)
        for (int by = 0; by + 1 < kLines && *buildings < kBuildingsTarget; ++by)
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < kPerBlockSide; ++c) {
                    // Houses start 8, 24.5, 41 and 57.5 m into the block; the last ends at 72.5 m,
                    // short of the next street at 75 m. The rows start at 10, 29 and 48 m and end
                    // by 60 m.
                    const double x = x0 + bx * pitch + metres(8 + c * 16.5);
                    const double y = y0 + by * pitch + metres(10 + r * 19);
                    out.push_back({id++,
                                   Building,
                                   0,
                                   {},
                                   {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}});
                    ++*buildings;
                }
}

// The id runs on through all the helpers, so every feature has its own. Both counts are set afresh
// by the helpers.
std::vector<Feature> city(int* buildings, int* segments) {
    std::vector<Feature> out;
    const Point origin = fromLatLon(kLat, kLon);
    const double pitch = metres(kPitch);
    // Half of the 160 pitches to each side puts street 80, a primary one, exactly through the
    // centre both ways.
    const double x0 = origin.x - pitch * kLines / 2;
    const double y0 = origin.y - pitch * kLines / 2;
    std::int64_t id = 1;
    addStreets(x0, y0, pitch, id, out, segments);
    addHouses(x0, y0, pitch, id, out, buildings);
    // A river across the middle, two parks and stations every kilometre.
    Feature river{id++, Water, 0, {}, {}};
    // A band 250 m across in y that slants by 300 m from one side of the city to the other. Like
    // the houses and parks, the ring repeats its first point.
    river.points = {{x0, origin.y - metres(100)},
                    {x0 + pitch * kLines, origin.y + metres(200)},
                    {x0 + pitch * kLines, origin.y + metres(450)},
                    {x0, origin.y + metres(150)},
                    {x0, origin.y - metres(100)}};
    out.push_back(river);
    // Two parks of 500 by 400 m, starting 300 m and 1,200 m from the centre in x.
    for (int p = 0; p < 2; ++p) {
        const double x = origin.x + metres(300 + 900 * p);
        const double y = origin.y - metres(600);
        out.push_back({id++,
                       Park,
                       Garden,
                       {},
                       {{x, y},
                        {x + metres(500), y},
                        {x + metres(500), y + metres(400)},
                        {x, y + metres(400)},
                        {x, y}}});
    }
    // 144 stations a kilometre apart, from 500 m to 11,500 m in x, which keeps them inside the 12
    // km grid.
    for (int sx = 0; sx < 12; ++sx)
        for (int sy = 0; sy < 12; ++sy)
            out.push_back({id++,
                           Station,
                           0,
                           QStringLiteral("Станция %1-%2").arg(sx).arg(sy),
                           {{x0 + metres(500 + 1000 * sx), y0 + metres(520 + 1000 * sy)}}});
    return out;
}

QString mapFile() {
    const QString env = qEnvironmentVariable("ZORVIK_BENCH_MAP");
    return env.isEmpty() ? QStringLiteral(ZORVIK_BENCH_MAP_DEFAULT) : env;
}

// Filled in only when this run makes the map; for a map found on disk it stays zero and is not
// printed.
struct Made {
    double seconds = 0;
    int buildings = 0;
    int segments = 0;
    qint64 bytes = 0;
};
Made g_made;

// Starts from nothing: the old file is removed, and opening and closing SQLite leaves an empty
// database for the writer to fill.
bool makeMap(const QString& path) {
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_close(db);
    QElapsedTimer clock;
    // The time covers generating the features as well as writing them.
    clock.start();
    const std::vector<Feature> features = city(&g_made.buildings, &g_made.segments);
    QString error;
    if (!CMapWriter::write(path, features, &error)) {
        std::fprintf(stderr, "bench_map: %s\n", qPrintable(error));
        return false;
    }
    g_made.seconds = clock.elapsed() / 1000.0;
    g_made.bytes = QFileInfo(path).size();
    return true;
}

// Built on first use and shared by all the views; main() must have opened it before the benchmarks
// run.
CDatabase& session() {
    static CDatabase db;
    return db;
}

void drawView(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(0));
    const int scale = static_cast<int>(state.range(1));
    const CMapRenderer renderer(session());
    // The view is centred about 110 m north and 55 m east of the city's centre.
    const CMapView view = CMapView::around(kLat + 0.001, kLon + 0.001, zoom, {480, 640}, scale);
    // Kept outside the loop because the counters are read from it afterwards; they describe the
    // last picture drawn.
    CMapRenderer::Drawn drawn;
    for (auto _ : state) {
        const QImage image = renderer.render(view, &drawn);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = drawn.rows;
    state.counters["names"] = static_cast<double>(drawn.streets.size());
}
// Twelve runs, six zooms by two scales. The order of the lists decides which value range(0) and
// range(1) return.
BENCHMARK(drawView)
    ->ArgNames({"zoom", "scale"})
    ->ArgsProduct({{12, 13, 14, 15, 16, 17}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

// The same kind of view over a small map that also holds rows no map writer
// makes, as an update could have written them before its check or a hand
// could: a road zig-zagging across the world, a road from pole to pole with
// a point every 2 km, a row whose index box lies about its geometry, and 16
// geometries of 2 MB. The figure to hold is that of the plain city above.
QString hostileFile() {
    return mapFile() + QStringLiteral(".hostile.db");
}

// The writer first makes a proper map with a single road, which supplies the tables. The odd rows
// are then inserted with plain SQL, bypassing the writer.
bool makeHostile(const QString& path) {
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_close(db);
    // The same point as the centre of the views, so that the index boxes below fall within what is
    // drawn.
    const Point c = fromLatLon(kLat + 0.001, kLon + 0.001);
    std::vector<Feature> plain = {{1,
                                   Road,
                                   Primary,
                                   QStringLiteral("Невский проспект"),
                                   {{c.x - 0.001, c.y}, {c.x + 0.001, c.y}}}};
    QString error;
    if (!CMapWriter::write(path, plain, &error))
        return false;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return false;
    // 200 points that jump between the left and right edges of the world while y creeps from c.y -
    // 0.0001 to c.y + 0.000099, about 4 km in all.
    std::vector<Point> zigzag;
    for (int i = 0; i < 200; ++i)
        zigzag.push_back({i % 2 ? 1.0 : 0.0, c.y + (i - 100) * 1e-6});
    // 8,501 points from 85 degrees south to 85 north in steps of 0.02 degrees, on a meridian just
    // east of the view's centre.
    std::vector<Point> poles;
    for (int i = 0; i <= 8500; ++i)
        poles.push_back(fromLatLon(-85 + i * 0.02, kLon + 0.0012));
    const QByteArray zig = encode(zigzag);
    const QByteArray pole = encode(poles);
    // The trigger is dropped in the same transaction as the inserts. If a step fails, the commit
    // below is skipped and closing the database undoes the drop and the rows together.
    bool ok = sqlite3_exec(db, "begin; drop trigger map_feature_bound_insert;", nullptr, nullptr,
                           nullptr) == SQLITE_OK;
    sqlite3_stmt* f = nullptr;
    sqlite3_stmt* x = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "insert into map_feature values(?, 4, 3, 'X', ?);", -1, &f,
                                  nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db, "insert into map_index values(?, ?, ?, ?, ?, 7, 17);", -1, &x,
                                  nullptr) == SQLITE_OK;
    // Inserts a geometry and its index box under one id; nothing makes the box agree with the
    // geometry. After a failure ok stays false and no later statement is run.
    const auto add = [&](int id, const QByteArray& geom, double x0, double x1, double y0,
                         double y1) {
        sqlite3_bind_int(f, 1, id);
        // SQLITE_STATIC makes SQLite read the caller's bytes without copying them, so the array
        // has to live until the step is done.
        sqlite3_bind_blob(f, 2, geom.constData(), static_cast<int>(geom.size()), SQLITE_STATIC);
        ok = ok && sqlite3_step(f) == SQLITE_DONE;
        sqlite3_reset(f);
        sqlite3_bind_int(x, 1, id);
        sqlite3_bind_double(x, 2, x0);
        sqlite3_bind_double(x, 3, x1);
        sqlite3_bind_double(x, 4, y0);
        sqlite3_bind_double(x, 5, y1);
        ok = ok && sqlite3_step(x) == SQLITE_DONE;
        sqlite3_reset(x);
    };
    if (ok) {
        // An honest box: the full width of the world and the zigzag's range of y.
        add(100, zig, 0, 1, c.y - 1e-4, c.y + 1e-4);
        add(101, zig, c.x - 1e-5, c.x + 1e-5, c.y - 1e-5, c.y + 1e-5); // lies about its box
        // The box is a narrow strip in x but the full height of the world, and the meridian lies
        // inside it.
        add(102, pole, c.x, c.x + 0.002, 0, 1);
        // One array serves all 16 rows, ids 200 to 215; stored, they come to 32 MiB, all under a
        // box some 400 m across at the centre.
        const QByteArray big(2 * 1024 * 1024, '\0');
        for (int i = 0; i < 16; ++i)
            add(200 + i, big, c.x - 1e-5, c.x + 1e-5, c.y - 1e-5, c.y + 1e-5);
    }
    // Statements must be finalized before sqlite3_close(), which otherwise refuses to close.
    // Finalizing a null pointer does nothing, so a failed prepare needs no special case.
    sqlite3_finalize(f);
    sqlite3_finalize(x);
    ok = ok && sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Separate from session(), so both maps can be open at once.
CDatabase& hostileSession() {
    static CDatabase db;
    return db;
}

void drawHostileView(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(0));
    const CMapRenderer renderer(hostileSession());
    const CMapView view = CMapView::around(kLat + 0.001, kLon + 0.001, zoom, {480, 640}, 1);
    CMapRenderer::Drawn drawn;
    for (auto _ : state) {
        const QImage image = renderer.render(view, &drawn);
        benchmark::DoNotOptimize(image.constBits());
    }
    // The counters show how much the renderer read, skipped and drawn in the last picture, to set
    // beside its time.
    state.counters["rows"] = drawn.rows;
    state.counters["skipped"] = drawn.skipped;
    state.counters["bytes"] = static_cast<double>(drawn.bytesRead);
    state.counters["points"] = static_cast<double>(drawn.pointsDrawn);
}
BENCHMARK(drawHostileView)
    ->ArgNames({"zoom"})
    ->Arg(7)
    ->Arg(14)
    ->Arg(17)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is built, so this has to come first; no
    // display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    CAppFonts::install();
    const QString path = mapFile();
    // An existing map is reused and the report is left out; delete the file to measure the writing
    // again or after changing the city.
    if (!QFileInfo::exists(path)) {
        if (!makeMap(path))
            return 1;
        // The size is divided by thousands of buildings: 60 MiB for 300,000 would print 204.8 KiB.
        std::printf("map of %d buildings and %d road segments written in %.1f s: %.1f MiB, "
                    "%.1f KiB per 1,000 buildings (roads and all)\n",
                    g_made.buildings, g_made.segments, g_made.seconds, g_made.bytes / 1048576.0,
                    g_made.bytes / 1024.0 / (g_made.buildings / 1000.0));
    }
    if (!session().open(path))
        return 1;
    // The odd map is also made only once, and lives beside the main one under its name with a
    // suffix.
    if (!QFileInfo::exists(hostileFile()) && !makeHostile(hostileFile()))
        return 1;
    if (!hostileSession().open(hostileFile()))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
