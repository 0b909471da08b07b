// Opening the card of the filial with the most rubrics and keywords on a large
// generated city: the loading statements, the wrap of every text with the
// card's fonts, the layout and the first paint of the sheet.

#include "BenchCity.h"
#include "card/CardLayout.h"
#include "card/CardSheet.h"
#include "cardmodel/CardData.h"
#include "data/Database.h"
#include "platform/AppFonts.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

CDatabase& session() {
    static CDatabase db;
    return db;
}

struct Busiest {
    int filialId = -1;
    int vip = 0;
};
// Set once in main() before the benchmarks run; both of them only read it.
Busiest g_busiest;

// The filial whose card has the most rubrics, sub-rubrics, brands and keywords.
Busiest findBusiest(CDatabase& db) {
    // Each filial is ranked by the sum of three counts: 12 rates, 30 keywords and 3 sub-rubrics
    // make 45. The inner join leaves out a filial whose organisation is not in org_name_sprav. If
    // no row comes back, the id stays -1.
    Busiest b;
    CBenchCity::must(
        db.read(
            QByteArray(
                "select f.filial_id, o.org_is_vip from filial_sprav f inner join org_name_sprav "
                "o "
                "on (f.org_id = o.org_id) order by "
                "(select count(*) from rate_sprav r where r.filial_id = f.filial_id) + "
                "(select count(*) from filial_keyword_sprav k where k.filial_id = f.filial_id) + "
                "(select count(*) from filial_podrubrika_sprav p where p.filial_id = "
                "f.filial_id) "
                "desc limit 1;"),
            [&b](const CDbRow& row) {
                b.filialId = row.toInt(0);
                b.vip = row.toInt(1);
            }),
        "the busiest card's filial");
    return b;
}

// The card's data is made anew in each iteration, while the sheet and the image are reused, so
// allocating the image is not timed.
void openCard(benchmark::State& state, int scale, bool landscape) {
    CCardSheet sheet;
    // The page grows with the scale: at scale 2 it is 480 by 536 upright and 640 by 376 in
    // landscape.
    const QSize page =
        landscape ? QSize(320 * scale, 188 * scale) : QSize(240 * scale, 268 * scale);
    QImage buffer(page, QImage::Format_RGB32);
    for (auto _ : state) {
        CCardData data;
        data.load(session(), g_busiest.filialId, VipRules::fromNumber(g_busiest.vip));
        // The order matters: the wrap needs the layout's measures, the arranging needs the wrapped
        // texts, and the paint draws what was arranged.
        sheet.setLayout(CCardLayout::make(scale, landscape));
        sheet.wrap(data);
        sheet.arrange(data);
        buffer.fill(Qt::white);
        QPainter p(&buffer);
        sheet.paint(p, data, 0);
        // Ends the painting before the pixels are read, as the painter would otherwise stay active
        // on the image until the end of the iteration.
        p.end();
        benchmark::DoNotOptimize(buffer.constBits());
    }
}

// The statements alone. Taken from the time of openCard(), it leaves roughly what the wrap, the
// layout and the paint cost.
void loadOnly(benchmark::State& state) {
    for (auto _ : state) {
        CCardData data;
        data.load(session(), g_busiest.filialId, VipRules::fromNumber(g_busiest.vip));
        benchmark::DoNotOptimize(data.m_rubrics.size());
    }
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Comes after the application object, which Qt's font handling needs, and before any text is
    // wrapped.
    CAppFonts::install();
    if (!CBenchCity::open(session()))
        return 1;
    g_busiest = findBusiest(session());
    {
        // An untimed load that reports how large the measured card is. It also reads the card's
        // pages once, so the first timed load does not start cold.
        CCardData d;
        d.load(session(), g_busiest.filialId, VipRules::fromNumber(g_busiest.vip));
        std::fprintf(
            stderr, "card of filial %d (vip %d): %lld rubrics, %lld keywords, %lld brands\n",
            g_busiest.filialId, g_busiest.vip, static_cast<long long>(d.m_rubrics.size()),
            static_cast<long long>(d.m_keywords.size()), static_cast<long long>(d.m_brands.size()));
    }
    benchmark::RegisterBenchmark("card/load", loadOnly)->Unit(benchmark::kMillisecond);
    // Two scales by two orientations make four benchmarks, with names such as
    // card/open_and_paint/s2_landscape.
    for (int scale : {1, 2}) {
        for (bool landscape : {false, true}) {
            const std::string name = std::string("card/open_and_paint/s") + std::to_string(scale) +
                                     (landscape ? "_landscape" : "_portrait");
            benchmark::RegisterBenchmark(name.c_str(), openCard, scale, landscape)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
