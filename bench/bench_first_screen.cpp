// Time to the first screen of a search list and to its count, on a large
// generated city: the list read a page at a time in list order beside the
// full statement the list ran before, taken in turns so that both see the
// same state of the machine. Prints one line per search and sort: medians in
// milliseconds, and the rows found.
//
//   bench_first_screen [--rounds N] [--city DIR] [--paged-only]
//   (the city defaults to ZORVIK_BENCH_CITY)

#include "BenchCity.h"
#include "data/Database.h"
#include "data/ListOrder.h"
#include "listing/DbZapis.h"
#include "listing/ListQuery.h"
#include "listing/ListRows.h"
#include "listing/ListState.h"
#include "listing/QueryBuilder.h"
#include "listing/RowTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace {

// The list's rows, as the list page's model holds them.
CListRows g_rows;

constexpr int kScreenRows = 10;

struct Case {
    const char* label;
    CSearchCriteria criteria;
};

CSearchCriteria::Text on(const QString& text) {
    return {true, text};
}

std::vector<Case> cases(CDatabase& db) {
    const int rubric =
        db.readInt("select rubrika_id from rubrika_sprav order by filial_count desc limit 1;")
            .valueOr(1);
    const int street =
        db.readInt(CDatabase::format(
                       "select c.street_id from st.rubrika%d a inner join filial_sprav c on "
                       "(a.filial_id = c.filial_id) group by c.street_id order by count(*) "
                       "desc limit 1;",
                       rubric))
            .valueOr(1);
    const QString keyword = db.readText("select k.keyword_name from keyword_sprav k where "
                                        "k.rowid = (select keyword_id from filial_keyword_sprav "
                                        "group by keyword_id order by count(*) desc limit 1);")
                                .valueOr(QString());
    CSearchCriteria rubricStreet;
    rubricStreet.m_rubric = {true, rubric};
    rubricStreet.m_street = {true, QString::number(street), street};
    return {
        {"name_1_letter", {.m_name = on("К")}},
        {"name_2_letters", {.m_name = on("Ап")}},
        {"name_4_letters", {.m_name = on("Апте")}},
        {"house_korpus", {.m_house = on("1"), .m_korpus = on("2")}},
        {"rubric_street", rubricStreet},
        {"phone_prefix", {.m_phone = on("(8812)345")}},
        {"keyword", {.m_keywords = on(keyword)}},
    };
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The process's processor time: on a shared machine the wall clock mostly
// measures the neighbours.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Times {
    double wall = 0;
    double cpu = 0;
};

// Wall and processor time since a start.
class CStopwatch {
public:
    CStopwatch() : m_cpu(cpuMs()) { m_wall.start(); }
    Times lap() const { return {ms(m_wall), cpuMs() - m_cpu}; }

private:
    QElapsedTimer m_wall;
    double m_cpu;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Today's list: the whole statement into the result rows, then the first
// screen's texts row by row.
Times fullFirstScreen(CDatabase& db, const Case& c, SortKeys sortBits) {
    const CStopwatch t;
    const CSearchQuery q = CQueryBuilder(db).build(c.criteria);
    CDbZapisArray full;
    if (const CDbStatus read = CListQuery::search(q).requery(db, sortBits, full); !read.ok())
        std::fprintf(stderr, "%s: %s\n", c.label, qPrintable(read.message));
    for (int i = 0; i < qMin(kScreenRows, int(full.size())); ++i) {
        CDbZapis& z = full[i];
        (void)CRowTexts::name(db, z.filialId());
        (void)CRowTexts::address(db, z);
        (void)CRowTexts::workTime(db, z.filialId());
    }
    return t.lap();
}

// The list as it is read now: the count when the list opens, then the first
// screen's rows with their texts.
void streamedFirstScreen(CDatabase& db, const Case& c, SortKeys sortBits, Times* count,
                         Times* first) {
    const CStopwatch t;
    const CSearchQuery q = CQueryBuilder(db).build(c.criteria);
    CListRows& rows = g_rows;
    if (rows.open(db, CListQuery::search(q), sortBits).ok())
        rows.countRows();
    *count = t.lap();
    for (int i = 0; i < qMin(kScreenRows, rows.size()); ++i)
        (void)rows.texts(i);
    *first = t.lap();
}

qint64 fileSize(const QString& dir) {
    return QFileInfo(QDir(dir).filePath(QStringLiteral("test.db"))).size();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 5;
    // --paged-only leaves out the full statement, for a quick second look.
    const bool pagedOnly = app.arguments().contains(QStringLiteral("--paged-only"));
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds"))
            rounds = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--city"))
            qputenv("ZORVIK_BENCH_CITY", args[i + 1].toLocal8Bit());
    }
    const QString dir = CBenchCity::folder();
    if (!CBenchCity::ensure(dir))
        return 1;
    {
        // A city made before the ranks existed gets them once; what they
        // add to the file is reported.
        CDatabase db;
        if (!db.open(QDir(dir).filePath(QStringLiteral("test.db"))))
            return 1;
        if (!CListOrder::present(db)) {
            const qint64 before = fileSize(dir);
            QElapsedTimer t;
            t.start();
            if (const CDbStatus s = db.run(CListOrder::rebuildSql()); !s.ok()) {
                std::fprintf(stderr, "cannot add the list ranks: %s\n", qPrintable(s.message));
                return 1;
            }
            std::printf("list ranks added in %.1f s: test.db %lld -> %lld bytes (+%.1f MB)\n",
                        ms(t) / 1000, before, fileSize(dir), double(fileSize(dir) - before) / 1e6);
        }
    }
    CDatabase db;
    if (!CBenchCity::open(db))
        return 1;
    const int filials = db.readInt("select count(*) from filial_sprav;").valueOr(0);
    std::printf("city %s: %d filials, test.db %.1f MB; medians of %d rounds, ms\n", qPrintable(dir),
                filials, double(fileSize(dir)) / 1e6, rounds);
    std::printf("%-15s %-5s %8s %17s %17s %17s %6s\n", "", "", "", "count", "first screen",
                "full statement", "");
    std::printf("%-15s %-5s %8s %8s %8s %8s %8s %8s %8s %6s\n", "case", "sort", "rows", "wall",
                "cpu", "wall", "cpu", "wall", "cpu", "paged");
    const struct {
        const char* name;
        SortKeys bits;
    } sorts[] = {{"name", SortKey::Name},
                 {"addr", SortKey::Name | SortKey::Address},
                 {"metro", SortKey::Name | SortKey::Metro},
                 {"a+m", SortKey::Name | SortKey::Address | SortKey::Metro},
                 {"rate", SortKey::Name | SortKey::Rating}};
    for (const Case& c : cases(db)) {
        for (const auto& s : sorts) {
            std::vector<double> counts[2], firsts[2], fulls[2];
            for (int r = 0; r < rounds; ++r) {
                Times count, first, full;
                // In turns, the order flipped every round.
                if (pagedOnly) {
                    streamedFirstScreen(db, c, s.bits, &count, &first);
                } else if (r % 2) {
                    full = fullFirstScreen(db, c, s.bits);
                    streamedFirstScreen(db, c, s.bits, &count, &first);
                } else {
                    streamedFirstScreen(db, c, s.bits, &count, &first);
                    full = fullFirstScreen(db, c, s.bits);
                }
                for (auto [to, t] :
                     {std::pair{counts, count}, std::pair{firsts, first}, std::pair{fulls, full}}) {
                    to[0].push_back(t.wall);
                    to[1].push_back(t.cpu);
                }
            }
            std::printf("%-15s %-5s %8d %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %6s\n", c.label, s.name,
                        g_rows.size(), median(counts[0]), median(counts[1]), median(firsts[0]),
                        median(firsts[1]), median(fulls[0]), median(fulls[1]),
                        g_rows.streamed() ? "yes" : "no");
            std::fflush(stdout);
        }
    }
    g_rows.clear();
    // Only reads ran: an end that fails loses nothing.
    (void)db.endStanding();
    return 0;
}
