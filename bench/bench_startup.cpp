// From the start of the program to its first painted frame on the large
// city: fonts, settings, opening and attaching the files, the main window and
// the start page drawn once. The shutdown is measured beside it.

#include "BenchCity.h"
#include "app/VMApp.h"
#include "app/VMDlg.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void startToFirstFrame(benchmark::State& state) {
    const QString city = CBenchCity::folder();
    if (!CBenchCity::ensure(city)) {
        state.SkipWithError("no city");
        return;
    }
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    for (auto _ : state) {
        CVMApp app;
        CStartOptions options;
        options.dataDir = city;
        options.scale = static_cast<int>(state.range(0));
        app.startUp(options);
        app.mainWindow()->show();
        // grab() paints every visible widget of the screen once.
        const QPixmap frame = app.mainWindow()->deviceScreen()->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        app.mainWindow()->endDialog();
        app.shutDown();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(startToFirstFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
