// The result grid on a large generated city: one screenful of ten rows drawn
// as the grid draws them (each row's name, address and hours read at that
// moment), the list of the largest rubric opened with and without sort keys,
// and a 300,000-row list scrolled from end to end, whose memory must stay
// flat because a row holds its three values only.

#include "BenchCity.h"
#include "data/Database.h"
#include "listing/DbZapis.h"
#include "listing/ListQuery.h"
#include "listing/ListRows.h"
#include "listing/ListState.h"
#include "listing/QueryBuilder.h"
#include "platform/AppFonts.h"
#include "results/DbGridPainter.h"
#include "results/ListLayout.h"

#include <QDir>
#include <QFile>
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

int g_largestRubric = -1;
// The rows the painter draws, as the list page's model holds them.
CListRows g_rows;

// Resident memory in kilobytes.
long residentKb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

// Every filial: a search whose only criterion, the keywords, holds no piece.
CListQuery allFilials() {
    CSearchCriteria c;
    c.m_keywords = {true, QStringLiteral(" ; ")};
    return CListQuery::search(CQueryBuilder(session()).build(c));
}

// Opens a list and counts it, as the list page does by its next paint.
int openCounted(const CListQuery& list) {
    if (!g_rows.open(session(), list, SortKey::Name).ok() || !g_rows.countRows().ok())
        return 0;
    return g_rows.size();
}

QImage screenBuffer(const CListLayout& l) {
    QImage image(l.paintedWidth, l.firstRowTop + l.rowsPerPage * l.rowPitch, QImage::Format_RGB32);
    return image;
}

// Ten rows from a top row that moves down the list a page at a time, so
// every screenful asks for rows it has not drawn just before.
void paintScreenful(benchmark::State& state, int scale, bool rating) {
    const int count = openCounted(CListQuery::rubric(g_largestRubric));
    const CListLayout l = CListLayout::make(scale, false);
    CDbGridPainter painter(g_rows, l);
    if (rating)
        painter.setColumns(l.ratingColumnWidth, l.nameWidthWithRating - l.scrollBarWidth, true);
    else
        painter.setColumns(l.nameWidthWithoutRating - l.scrollBarWidth, 0, false);
    QImage buffer = screenBuffer(l);
    int top = 0;
    for (auto _ : state) {
        buffer.fill(Qt::white);
        QPainter p(&buffer);
        painter.paintClient(p, buffer.size(), top, top);
        p.end();
        benchmark::DoNotOptimize(buffer.constBits());
        top = top + l.rowsPerPage < count - l.rowsPerPage ? top + l.rowsPerPage : 0;
    }
    state.counters["rows"] = count;
}

void openLargestRubric(benchmark::State& state, SortKeys sortBits) {
    const CListQuery list = CListQuery::rubric(g_largestRubric);
    CDbZapisArray rows;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.requery(session(), sortBits, rows).ok());
        benchmark::DoNotOptimize(rows.size());
    }
    state.counters["rows"] = rows.size();
}

// The whole city as one list, drawn a screenful at a time from the first row
// to the last: the memory that the drawing adds is what the counters show.
void scrollWholeCity(benchmark::State& state) {
    const long before = residentKb();
    const int count = openCounted(allFilials());
    const long loaded = residentKb();
    const CListLayout l = CListLayout::make(1, false);
    CDbGridPainter painter(g_rows, l);
    painter.setColumns(l.nameWidthWithoutRating - l.scrollBarWidth, 0, false);
    QImage buffer = screenBuffer(l);
    const int step = qMax(l.rowsPerPage, count / 2000);
    long afterFirstPass = 0;
    for (auto _ : state) {
        for (int top = 0; top < count; top += step) {
            buffer.fill(Qt::white);
            QPainter p(&buffer);
            painter.paintClient(p, buffer.size(), top, -1);
        }
        if (afterFirstPass == 0)
            afterFirstPass = residentKb();
    }
    state.counters["rows"] = count;
    state.counters["list_kb"] = loaded - before;
    state.counters["bytes_per_row"] = count ? 1024.0 * (loaded - before) / count : 0;
    state.counters["scroll_growth_kb"] = residentKb() - afterFirstPass;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    CAppFonts::install();
    if (!CBenchCity::open(session()))
        return 1;
    g_largestRubric = session()
                          .readInt("select rubrika_id from rate_sprav group by rubrika_id order by "
                                   "count(*) desc limit 1;")
                          .valueOr(-1);
    std::fprintf(stderr, "largest rubric %d\n", g_largestRubric);

    for (int scale : {1, 2}) {
        for (bool rating : {false, true}) {
            const std::string name =
                std::string("grid/screenful/s") + std::to_string(scale) + (rating ? "_rating" : "");
            benchmark::RegisterBenchmark(name.c_str(), paintScreenful, scale, rating)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("grid/open_largest_rubric/name", openLargestRubric,
                                 SortKeys(SortKey::Name))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("grid/open_largest_rubric/rating_address", openLargestRubric,
                                 SortKey::Name | SortKey::Rating | SortKey::Address)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("grid/scroll_whole_city", scrollWholeCity)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
