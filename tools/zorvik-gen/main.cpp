// zorvik-gen: writes a sample city directory (test.db, st.db, local.db) for
// the demo, the benchmarks and anyone who wants a directory to look at.

#include "CityGenerator.h"
#include "ToolOutput.h"
#include "UpdateFileTarget.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <cstdio>

namespace {

// Dividing by a double keeps the fraction: 1572864 bytes give "1.5 MiB", and a size of 0 gives
// "0.0 MiB".
QString mib(qint64 bytes) {
    return QString::number(bytes / 1048576.0, 'f', 1) + QStringLiteral(" MiB");
}

} // namespace

// Returns 0 after the help text or a finished run and 3 when the generator fails; a bad command
// line or a refused update file returns what usageError makes of the 2 it is passed.
int main(int argc, char** argv) {
    // A folder named in bytes that are not UTF-8 is still the folder named.
    const QStringList args = CNativePath::arguments(argc, argv).mid(1);
    CCityGenerator::Options options;
    QString problem;
    // Help and Bad return from inside the switch, so only Run reaches the code that generates.
    switch (CCityGenerator::parse(args, &options, &problem)) {
    case CCityGenerator::Parsed::Help:
        std::fputs(CCityGenerator::usage(), stdout);
        return 0;
    case CCityGenerator::Parsed::Bad:
        return CToolOutput::usageError("zorvik-gen", problem,
                                       QString::fromUtf8(CCityGenerator::usage()), 2);
    case CCityGenerator::Parsed::Run:
        break;
    }
    // An empty refusal means the target is accepted. Asking before the run spares the wait for a
    // whole city when the update file would be turned down.
    if (!options.updateFile.isEmpty())
        if (const QString refused =
                CUpdateFileTarget::refusal(options.updateFile, {options.outDir}, options.force);
            !refused.isEmpty())
            return CToolOutput::usageError("zorvik-gen", refused,
                                           QString::fromUtf8(CCityGenerator::usage()), 2);

    // Declared before the generator because the progress callback holds a reference to it; the
    // times shown there and in the summary share this start.
    QElapsedTimer clock;
    clock.start();
    CCityGenerator generator(options);
    // On stderr, so that stdout keeps only the summary for scripts.
    generator.setProgress([&clock](const QString& what) {
        std::fprintf(stderr, "zorvik-gen: %s ... (%.1f s)\n", what.toLocal8Bit().constData(),
                     clock.elapsed() / 1000.0);
        std::fflush(stderr);
    });
    QString error;
    if (!generator.run(&error)) {
        std::fprintf(stderr, "zorvik-gen: %s\n", error.toLocal8Bit().constData());
        return 3;
    }
    const DirCity& city = generator.city();
    const QDir dir(options.outDir);
    // Variadic arguments are not converted to match %d, hence the casts from size_t. The temporary
    // byte arrays live until the call ends, so their constData pointers stay valid.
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
