// Drawing the street map of an imported extract: zorvik-import runs once on
// the extract (into the build folder), then one 480 x 640 view is drawn at
// zooms 12 to 17, at scales 1 and 2, at the middle of the city's filials,
// as the map page shows it. Reports ms per view, with the rows read and the
// street and station names written.
//
// No real extract is installed with the build machine's packages: give one
// (a city of Geofabrik's or BBBike's, .osm.pbf) in ZORVIK_BENCH_MAP_EXTRACT.
// Without it the hand-drawn West Oakland of the import's tests is drawn,
// which measures the fixed cost of a view only.
//
//   ZORVIK_BENCH_MAP_EXTRACT   the extract (default: tests/tools/data/westoakland.osm)
//   ZORVIK_BENCH_MAP_CITY      the folder it is imported into (default: the build folder's)

#include "data/Database.h"
#include "mapdraw/MapRenderer.h"
#include "platform/AppFonts.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

QString setting(const char* name, const char* fallback) {
    const QString env = qEnvironmentVariable(name);
    return env.isEmpty() ? QString::fromUtf8(fallback) : env;
}

struct City {
    double lat = 0;
    double lon = 0;
    bool ok = false;
};
City g_city;

CDatabase& session() {
    static CDatabase db;
    return db;
}

// The extract imported once: again only when it is newer than the import.
bool import(const QString& extract, const QString& dir) {
    const QFileInfo db(QDir(dir).filePath(QStringLiteral("test.db")));
    if (db.exists() && db.lastModified() >= QFileInfo(extract).lastModified())
        return true;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(ZORVIK_IMPORT_BIN),
            {QStringLiteral("--out"), dir, QStringLiteral("--replace-local"), extract});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "bench_map_extract: zorvik-import failed on %s\n",
                     qPrintable(extract));
        return false;
    }
    std::fputs(p.readAllStandardOutput().constData(), stdout);
    return true;
}

// The middle of the filials: the median of their places each way.
bool middle(City* city) {
    std::vector<double> lats;
    std::vector<double> lons;
    const CDbStatus st =
        // coord_x holds the latitude, coord_y the longitude.
        session().read("select coord_x, coord_y from coord_sprav;", [&](const CDbRow& r) {
            lats.push_back(r.toDouble(0));
            lons.push_back(r.toDouble(1));
        });
    if (!st.ok() || lats.empty())
        return false;
    std::nth_element(lats.begin(), lats.begin() + static_cast<long>(lats.size() / 2), lats.end());
    std::nth_element(lons.begin(), lons.begin() + static_cast<long>(lons.size() / 2), lons.end());
    city->lat = lats[lats.size() / 2];
    city->lon = lons[lons.size() / 2];
    return true;
}

void drawView(benchmark::State& state) {
    if (!g_city.ok) {
        state.SkipWithError("no imported city");
        return;
    }
    const int zoom = static_cast<int>(state.range(0));
    const int scale = static_cast<int>(state.range(1));
    const CMapRenderer renderer(session());
    const CMapView view =
        CMapView::around(g_city.lat, g_city.lon, zoom, {480 * scale, 640 * scale}, scale);
    CMapRenderer::Drawn drawn;
    for (auto _ : state) {
        const QImage image = renderer.render(view, &drawn);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = drawn.rows;
    state.counters["streets"] = static_cast<double>(drawn.streets.size());
    state.counters["stations"] = static_cast<double>(drawn.stations.size());
}
BENCHMARK(drawView)
    ->ArgNames({"zoom", "scale"})
    ->ArgsProduct({{12, 13, 14, 15, 16, 17}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    CAppFonts::install();
    const QString extract = setting("ZORVIK_BENCH_MAP_EXTRACT", ZORVIK_BENCH_MAP_EXTRACT_DEFAULT);
    const QString dir = setting("ZORVIK_BENCH_MAP_CITY", ZORVIK_BENCH_MAP_CITY_DEFAULT);
    g_city.ok = import(extract, dir) &&
                session().open(QDir(dir).filePath(QStringLiteral("test.db"))) && middle(&g_city);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_city.ok ? 0 : 1;
}
