// The first screen of the lists read by windows on a large generated city:
// the busiest rubric (in the name and in the rating and address orders) and
// the busiest keyword, opened as the list page opens them: the first window
// of rows and the texts of the screen's ten rows. Beside it the count, which
// the page reads on a later turn of the event loop, and the whole statement
// the lists ran before they were paged.
//
//   ZORVIK_BENCH_CITY=/path/to/city1m bench_list_pages

#include "BenchCity.h"
#include "data/Database.h"
#include "listing/DbZapis.h"
#include "listing/ListQuery.h"
#include "listing/ListRows.h"
#include "listing/ListState.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

constexpr int kScreenRows = 10;

CDatabase& session() {
    static CDatabase db;
    return db;
}

CListRows g_rows;

int readId(const QByteArray& sql) {
    int id = -1;
    if (!session().read(sql, [&id](const CDbRow& row) { id = row.toInt(0); }).ok())
        return -1;
    return id;
}

void firstScreen(benchmark::State& state, CListQuery list, SortKeys sortBits) {
    for (auto _ : state) {
        if (const CDbStatus opened = g_rows.open(session(), list, sortBits); !opened.ok()) {
            state.SkipWithError(opened.message.toStdString().c_str());
            break;
        }
        for (int i = 0; i < qMin(kScreenRows, g_rows.size()); ++i)
            benchmark::DoNotOptimize(g_rows.texts(i));
    }
    state.counters["rows_read"] = g_rows.size();
}

void count(benchmark::State& state, CListQuery list, SortKeys sortBits) {
    for (auto _ : state) {
        state.PauseTiming();
        const CDbStatus opened = g_rows.open(session(), list, sortBits);
        state.ResumeTiming();
        if (!opened.ok() || !g_rows.countRows().ok()) {
            state.SkipWithError("the list could not be counted");
            break;
        }
    }
    state.counters["rows"] = g_rows.size();
}

void wholeStatement(benchmark::State& state, CListQuery list, SortKeys sortBits) {
    CDbZapisArray rows;
    for (auto _ : state) {
        if (!list.requery(session(), sortBits, rows).ok()) {
            state.SkipWithError("the list could not be read");
            break;
        }
    }
    state.counters["rows"] = rows.size();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!CBenchCity::open(session()))
        return 1;
    const int rubric = readId("select rubrika_id from rate_sprav group by rubrika_id order by "
                              "count(*) desc limit 1;");
    const int keyword = readId("select keyword_id from filial_keyword_sprav group by keyword_id "
                               "order by count(*) desc limit 1;");
    std::fprintf(stderr, "busiest rubric %d, busiest keyword %d\n", rubric, keyword);
    const struct {
        const char* name;
        CListQuery list;
        SortKeys sortBits;
    } lists[] = {
        {"rubric", CListQuery::rubric(rubric), SortKey::Name},
        {"rubric_rating_address", CListQuery::rubric(rubric),
         SortKey::Name | SortKey::Rating | SortKey::Address},
        {"keyword", CListQuery::keyword(keyword), SortKey::Name},
    };
    for (const auto& l : lists) {
        const std::string name(l.name);
        benchmark::RegisterBenchmark(("first_screen/" + name).c_str(), firstScreen, l.list,
                                     l.sortBits)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("count/" + name).c_str(), count, l.list, l.sortBits)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("whole_statement/" + name).c_str(), wholeStatement, l.list,
                                     l.sortBits)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
