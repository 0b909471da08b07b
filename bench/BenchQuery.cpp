// Search and row texts on a large generated city, each beside the same
// statements run straight through the sqlite3 C API: the floor that the core's
// own code is measured against.

#include "BenchCity.h"
#include "data/Database.h"
#include "listing/DbZapis.h"
#include "listing/ListQuery.h"
#include "listing/ListState.h"
#include "listing/QueryBuilder.h"
#include "listing/RowTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// The rows a list statement fills.
CDbZapisArray g_rows;

// The most rows that screenRows() hands to the two row text benchmarks; a shorter list gives
// fewer.
constexpr int kScreenRows = 10;

// One connection serves both sides: the floor works on its handle(), so both see the same attached
// databases and share one SQLite page cache. main() must open it before anything else here uses
// it.
CDatabase& session() {
    static CDatabase db;
    return db;
}

// The label ends the benchmark's name, so one case appears as search/phone_prefix,
// raw/phone_prefix and paired/phone_prefix.
struct SearchCase {
    const char* label;
    CSearchCriteria criteria;
};

// A criterion that is ticked and has its text. The ones a case does not mention keep their
// defaults.
CSearchCriteria::Text on(const QString& text) {
    return {true, text};
}

// Filled in once the city is open: the rubric and street of the rubric case
// are the city's busiest pair, so that case lists real rows.
std::vector<SearchCase>& cases() {
    static std::vector<SearchCase> all;
    return all;
}

// Needs the session open with st.db attached, because the street query reads a table of st. It
// replaces the whole list of cases.
void makeCases() {
    CDatabase& db = session();
    const int rubric =
        db.readInt("select rubrika_id from rubrika_sprav order by filial_count desc limit 1;")
            .valueOr(1);
    // Each rubric has a table of its own in st, so the rubric's number becomes part of the table
    // name, which SQL cannot take as a bound parameter: rubric 12 reads st.rubrika12. Its filials
    // are then counted by street and the street with the most wins.
    const int street =
        db.readInt(CDatabase::format(
                       "select c.street_id from st.rubrika%d a inner join filial_sprav c on "
                       "(a.filial_id = c.filial_id) group by c.street_id order by count(*) "
                       "desc limit 1;",
                       rubric))
            .valueOr(1);
    CSearchCriteria rubricStreet;
    rubricStreet.m_rubric = {true, rubric};
    rubricStreet.m_street = {true, QString::number(street), street};
    cases() = {
        {"name_1_letter", {.m_name = on("К")}},
        {"name_2_letters", {.m_name = on("Ап")}},
        {"name_4_letters", {.m_name = on("Апте")}},
        {"house_korpus", {.m_house = on("1"), .m_korpus = on("2")}},
        {"rubric_street", rubricStreet},
        {"phone_prefix", {.m_phone = on("(8812)345")}},
    };
}

// The floor: the builder's telephone statements (when there are any) and
// the list statement, prepared and stepped by hand, the three columns copied
// out as text.
void rawRun(sqlite3* db, const std::vector<std::string>& setup, const std::string& list,
            std::vector<std::string>& rows) {
    // These run on each call, so their cost is part of the floor's time. Without a phone criterion
    // the list is empty and only the list statement runs.
    for (const std::string& s : setup)
        sqlite3_exec(db, s.c_str(), nullptr, nullptr, nullptr);
    // Clearing keeps the vector's capacity, so later runs into the same vector pay for the copied
    // texts but seldom for growing it.
    rows.clear();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, list.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // The columns lie one after another in a flat vector: 25 rows give 75 entries, which is
        // why rawSearch() divides by 3.
        for (int c = 0; c < 3; ++c) {
            // SQLite's pointer holds only until the next step or the finalize, so the text is
            // copied at once. A NULL column is stored as "0".
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            rows.emplace_back(t ? t : "0");
        }
    }
    sqlite3_finalize(st);
}

void ourSearch(const SearchCase& c);

// The timed loop covers building the query as well as running it, while rawSearch() makes its SQL
// before the loop. The difference between the two is therefore the builder plus the filling of the
// rows.
void searchAndFill(benchmark::State& state, const SearchCase& c) {
    for (auto _ : state) {
        ourSearch(c);
        benchmark::DoNotOptimize(g_rows.size());
    }
    // Read after the loop, so it is the row count of the last run; compare it with the counter of
    // rawSearch() to see that both list the same rows.
    state.counters["rows"] = static_cast<double>(g_rows.size());
}

// The statements that the builder produces for a case, ready for the floor.
struct RawStatements {
    std::vector<std::string> setup;
    std::string list;
};

// Goes through the same builder and the same name order as ourSearch(), so both sides run the same
// list statement. A change of the sort key in one must be made in the other, or the comparison
// loses its meaning.
RawStatements rawStatements(const SearchCase& c) {
    const CSearchQuery q = CQueryBuilder(session()).build(c.criteria);
    RawStatements raw;
    raw.list = CListQuery::search(q).statement(SortKey::Name).toStdString();
    // An unticked phone goes in as empty parts whatever text it holds; setup stays empty when no
    // phone statement comes back.
    const QByteArray phone = CQueryBuilder::phoneStatement(
        c.criteria.m_phone.m_checked ? CQueryBuilder::splitPhone(c.criteria.m_phone.m_text)
                                     : CQueryBuilder::PhoneParts{});
    if (!phone.isEmpty())
        for (const QByteArray& sql : CQueryBuilder::phoneSearchStatements(phone))
            raw.setup.push_back(sql.toStdString());
    return raw;
}

// The core's whole path for one search: build the query from the criteria, make the list statement
// and read its rows into the shared g_rows. Nothing is kept between calls but those rows.
void ourSearch(const SearchCase& c) {
    CDatabase& db = session();
    const CSearchQuery q = CQueryBuilder(db).build(c.criteria);
    benchmark::DoNotOptimize(CListQuery::search(q).requery(db, SortKey::Name, g_rows).ok());
}

void rawSearch(benchmark::State& state, const SearchCase& c) {
    // Made once, outside the timing, so that the loop measures SQLite and the copying of the
    // columns alone.
    const RawStatements raw = rawStatements(c);
    std::vector<std::string> rows;
    for (auto _ : state) {
        rawRun(session().handle(), raw.setup, raw.list, rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows.size() / 3);
}

// Takes a copy because it sorts. The vector must not be empty. An even count gives the upper of
// the two middle values: 1, 2, 3, 4 gives 3.
double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Ours and the floor in turns, each timed on its own: on a busy machine the
// ratio of the two medians is steadier than two separate runs.
void pairedSearch(benchmark::State& state, const SearchCase& c) {
    const RawStatements raw = rawStatements(c);
    std::vector<std::string> rows;
    std::vector<double> ours;
    std::vector<double> floor;
    const int turns = static_cast<int>(state.range(0));
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    for (auto _ : state) {
        for (int i = 0; i < turns; ++i) {
            // The side that goes first changes every turn, so neither always profits from pages
            // the other has just read. In turn 0 ours runs at k = 0 and the floor at k = 1; in
            // turn 1 the floor runs at k = 0 and ours at k = 1.
            const bool oursFirst = i % 2 == 0;
            for (int k = 0; k < 2; ++k) {
                const auto t0 = Clock::now();
                if ((k == 0) == oursFirst) {
                    ourSearch(c);
                    ours.push_back(ms(Clock::now() - t0));
                } else {
                    rawRun(session().handle(), raw.setup, raw.list, rows);
                    floor.push_back(ms(Clock::now() - t0));
                }
            }
        }
    }
    // The library's own time covers all turns of both sides together, so the result is in these
    // counters. Medians of 12 ms and 10 ms give a ratio of 1.2: the core takes a fifth longer than
    // the floor.
    state.counters["ours_ms"] = medianOf(ours);
    state.counters["raw_ms"] = medianOf(floor);
    state.counters["ratio"] = medianOf(ours) / medianOf(floor);
}

// A screenful of rows of the busiest rubric list.
std::vector<int> screenRows() {
    // Refills g_rows with the rubric's list by name. Both row text benchmarks call this before
    // their timed loops, so they work on the same filials and the list's cost is not counted.
    std::vector<int> ids;
    CListQuery::rubric(
        session()
            .readInt("select rubrika_id from rubrika_sprav order by filial_count desc limit 1;")
            .valueOr(1))
        .requery(session(), SortKey::Name, g_rows);
    for (const CDbZapis& z : g_rows) {
        if (static_cast<int>(ids.size()) == kScreenRows)
            break;
        ids.push_back(z.filialId());
    }
    return ids;
}

void rowTexts(benchmark::State& state) {
    CDatabase& db = session();
    const std::vector<int> ids = screenRows();
    for (auto _ : state) {
        for (int id : ids) {
            benchmark::DoNotOptimize(CRowTexts::name(db, id));
            benchmark::DoNotOptimize(CRowTexts::address(db, id));
            benchmark::DoNotOptimize(CRowTexts::workTime(db, id));
        }
    }
    state.counters["rows"] = static_cast<double>(ids.size());
}

// Runs a statement and returns one column of its last row; the queries here look up by id and
// expect one row at most. No row and a NULL both give an empty string and set isNull when the
// caller passes it.
std::string rawText(sqlite3* db, const QByteArray& sql, int column, bool* isNull = nullptr) {
    std::string out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    bool absent = true;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        absent = t == nullptr;
        out = t ? t : "";
    }
    sqlite3_finalize(st);
    if (isNull)
        *isNull = absent;
    return out;
}

// Each row takes five statements, or four when it has no station: the name, the address fields,
// the station, the street and the hours. All are prepared anew for each row, so preparing is part
// of this floor.
void rawRowTexts(benchmark::State& state) {
    sqlite3* db = session().handle();
    const std::vector<int> ids = screenRows();
    for (auto _ : state) {
        for (int id : ids) {
            benchmark::DoNotOptimize(rawText(
                db,
                CDatabase::format("select a.has_quot, b.filial_name from filial_sprav a inner "
                                  "join filial_name_sprav b on (a.filial_id = b.rowid) where "
                                  "a.filial_id = %d;",
                                  id),
                1));
            // The address: street, station and house of the row, then the
            // station's and the street's names.
            int street = 1;
            bool hasMetro = false;
            int metro = 0;
            std::string house;
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db,
                               CDatabase::format("select a.street_id, a.metro_id, b.house from "
                                                 "filial_sprav a inner join filial_name_sprav b "
                                                 "on (a.filial_id = b.rowid) where a.filial_id = "
                                                 "%d;",
                                                 id)
                                   .constData(),
                               -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                street = sqlite3_column_int(st, 0);
                // The type is asked before the value is read, since sqlite3_column_int turns NULL
                // into 0 and a missing station would look like station 0.
                hasMetro = sqlite3_column_type(st, 1) != SQLITE_NULL;
                metro = sqlite3_column_int(st, 1);
                const auto* h = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                house = h ? h : "";
            }
            sqlite3_finalize(st);
            std::string address;
            if (hasMetro)
                address = rawText(db,
                                  CDatabase::format("select a.metro_name||' ' from metro_sprav a "
                                                    "where a.metro_id = %d;",
                                                    metro),
                                  0);
            // The pieces bring their own separators: station A, street B and prefix ul give "A , B
            // ul", and the house is added as it is stored.
            address += rawText(
                db,
                CDatabase::format("select ', '||a.street_name||' '||b.street_prefix_name from "
                                  "streets_sprav a inner join street_prefix_sprav b on "
                                  "(a.street_prefix = b.street_prefix_id) where a.street_id = %d;",
                                  street),
                0);
            benchmark::DoNotOptimize(address + house);
            benchmark::DoNotOptimize(
                rawText(db,
                        CDatabase::format(
                            "select a.work_time from filial_sprav a where a.filial_id = %d;", id),
                        0));
        }
    }
    state.counters["rows"] = static_cast<double>(ids.size());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = CBenchCity::folder();
    if (!CBenchCity::ensure(folder))
        return 1;
    if (!session().open(QDir(folder).filePath("test.db"))) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(QDir(folder).filePath("test.db")));
        return 1;
    }
    CBenchCity::must(session().attachDefaults(folder), "attaching local.db and st.db");
    makeCases();
    // Each case's two benchmarks are registered one after the other, so by default they also run
    // next to each other.
    for (const SearchCase& c : cases()) {
        benchmark::RegisterBenchmark((std::string("search/") + c.label).c_str(), searchAndFill, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("raw/") + c.label).c_str(), rawSearch, c)
            ->Unit(benchmark::kMillisecond);
    }
    // Arg is the number of turns that pairedSearch() reads with range(0). Both numbers are odd, so
    // the median is a true middle value, the 4th of 7 or the 11th of 21. A single iteration keeps
    // the library from repeating all the turns.
    for (const SearchCase& c : cases())
        benchmark::RegisterBenchmark((std::string("paired/") + c.label).c_str(), pairedSearch, c)
            ->Arg(c.label == std::string("name_1_letter") ? 7 : 21)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("search/row_texts_screen", rowTexts)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("raw/row_texts_screen", rawRowTexts)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
