// zorvik-gen: writes a sample city directory (test.db, st.db, local.db) for
// the demo, the benchmarks and anyone who wants a directory to look at.

#include "CityBuilder.h"
#include "CityWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <cstdio>

namespace {

const char kUsage[] = "Usage: zorvik-gen --out DIR [--filials N] [--seed S]\n"
                      "\n"
                      "Writes a sample St Petersburg directory into DIR: test.db (the directory),\n"
                      "st.db (the per-rubric lists) and local.db (empty favourites, history and\n"
                      "edits). Existing files of those names are replaced.\n"
                      "\n"
                      "  --out DIR      folder to write into (created when missing)\n"
                      "  --filials N    number of filials, 1 to 5000000 (default 20000)\n"
                      "  --seed S       random seed, a whole number (default 1); the same seed\n"
                      "                 and count give the same files\n"
                      "  --help         this text\n";

int usage(const QString& problem) {
    std::fprintf(stderr, "zorvik-gen: %s\n\n%s", problem.toLocal8Bit().constData(), kUsage);
    return 2;
}

QString mib(qint64 bytes) {
    return QString::number(bytes / 1048576.0, 'f', 1) + QStringLiteral(" MiB");
}

} // namespace

int main(int argc, char** argv) {
    QString out;
    int filials = 20000;
    quint64 seed = 1;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg != QLatin1String("--out") && arg != QLatin1String("--filials") &&
            arg != QLatin1String("--seed"))
            return usage(QStringLiteral("unknown option %1").arg(arg));
        if (i + 1 >= argc)
            return usage(QStringLiteral("%1 needs a value").arg(arg));
        const QString value = QString::fromLocal8Bit(argv[++i]);
        bool ok = true;
        if (arg == QLatin1String("--out")) {
            out = value;
            ok = !out.isEmpty();
        } else if (arg == QLatin1String("--filials")) {
            filials = value.toInt(&ok);
            ok = ok && filials >= 1 && filials <= 5000000;
        } else {
            seed = value.toULongLong(&ok);
        }
        if (!ok)
            return usage(QStringLiteral("bad value for %1: %2").arg(arg, value));
    }
    if (out.isEmpty())
        return usage(QStringLiteral("--out DIR is required"));

    QElapsedTimer clock;
    clock.start();
    const GenCity city = CCityBuilder(seed, filials).build();
    QString error;
    if (!CCityWriter(city).write(out, &error)) {
        std::fprintf(stderr, "zorvik-gen: %s\n", error.toLocal8Bit().constData());
        return 3;
    }
    const QDir dir(out);
    std::printf(
        "zorvik-gen: %d filials of %d organisations, %d rubrics, %d sub-rubrics and brands, "
        "%d streets, %d metro stations in %s\n"
        "  test.db %s, st.db %s, local.db %s; %.1f s\n",
        static_cast<int>(city.filials.size()), static_cast<int>(city.orgs.size()),
        static_cast<int>(city.rubrics.size()), static_cast<int>(city.subrubrics.size()),
        static_cast<int>(city.streets.size()) - 10, static_cast<int>(city.stations.size()),
        QDir::toNativeSeparators(dir.absolutePath()).toLocal8Bit().constData(),
        mib(QFileInfo(dir.filePath(QStringLiteral("test.db"))).size()).toUtf8().constData(),
        mib(QFileInfo(dir.filePath(QStringLiteral("st.db"))).size()).toUtf8().constData(),
        mib(QFileInfo(dir.filePath(QStringLiteral("local.db"))).size()).toUtf8().constData(),
        clock.elapsed() / 1000.0);
    return 0;
}
