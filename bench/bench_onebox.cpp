// Processor time of the one search box per keystroke on a large generated
// city: each text typed letter by letter, one search per letter as the page
// runs it (its rows, addresses and all), with the box's query object kept
// between keystrokes as the page keeps it. The first keystroke of a showing
// also reads the rubric and street names once; it is reported apart.
// Prints one line per text: the median and the worst keystroke of the
// median round, in milliseconds of processor time, against 50 ms.
//
//   bench_onebox [--rounds N] [--city DIR] [--rows N]
//   (the city defaults to ZORVIK_BENCH_CITY)

#include "BenchCity.h"
#include "data/Database.h"
#include "listing/OneBoxQuery.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The texts the box is judged on: one, two and four letters and two words,
// with a street, a digit text and a wrong-layout one beside them.
const char* const kTexts[] = {"а",        "ап",     "апте",   "аптека невс", "кафе",
                              "ленина 5", "570-12", "fgntrf", "пицца"};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 5;
    int rows = 50;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds"))
            rounds = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--rows"))
            rows = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--city"))
            qputenv("ZORVIK_BENCH_CITY", args[i + 1].toLocal8Bit());
    }
    CDatabase db;
    if (!CBenchCity::open(db))
        return 1;
    const int filials = db.readInt("select count(*) from filial_sprav;").valueOr(0);
    std::printf("city %s: %d filials; %d rows per search; processor ms, medians of %d rounds\n",
                qPrintable(CBenchCity::folder()), filials, rows, rounds);
    {
        COneBoxQuery q(db);
        const double start = cpuMs();
        CBenchCity::must(q.run(QStringLiteral("а"), rows).status, "the first search");
        std::printf("first keystroke of a showing (names read): %.1f ms\n", cpuMs() - start);
    }
    std::printf("%-14s %-8s %10s %10s %6s\n", "text", "letters", "last", "worst", "rows");
    for (const char* text : kTexts) {
        const QString full = QString::fromUtf8(text);
        std::vector<double> lasts;
        std::vector<double> worsts;
        qsizetype found = 0;
        for (int r = 0; r < rounds; ++r) {
            COneBoxQuery q(db);
            CBenchCity::must(q.run(QStringLiteral("я"), rows).status, "warming up");
            double worst = 0;
            double last = 0;
            for (qsizetype n = 1; n <= full.size(); ++n) {
                const double start = cpuMs();
                const COneBoxResult result = q.run(full.left(n), rows);
                last = cpuMs() - start;
                CBenchCity::must(result.status, "a keystroke's search");
                worst = std::max(worst, last);
                found = result.rows.size();
            }
            lasts.push_back(last);
            worsts.push_back(worst);
        }
        // Padded as characters, not as UTF-8 bytes.
        const QByteArray label = full.leftJustified(14).toUtf8();
        std::printf("%s %-8lld %10.1f %10.1f %6lld%s\n", label.constData(),
                    static_cast<long long>(full.size()), median(lasts), median(worsts),
                    static_cast<long long>(found), median(worsts) > 50 ? "  over 50 ms" : "");
    }
    (void)db.endStanding();
    return 0;
}
