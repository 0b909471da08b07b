/*
 * Finds or makes the generated city that the benchmarks share and opens it for them. open() takes
 * the directory from folder(), lets ensure() run the generator when test.db is absent, then opens
 * test.db and attaches the databases beside it, stopping at the first step that fails. The two
 * must() functions serve setup steps that have no way to carry on, and end the process instead of
 * returning a failure.
 */
#include "BenchCity.h"

#include "data/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

namespace CBenchCity {

QString folder() {
    const QByteArray env = qgetenv("ZORVIK_BENCH_CITY");
    return env.isEmpty() ? QStringLiteral(ZORVIK_BENCH_DEFAULT_CITY) : QString::fromLocal8Bit(env);
}

bool ensure(const QString& dir) {
    // Only the file's presence counts: a city already there is used as it is, even if it was made
    // with another number of filials.
    if (QFileInfo::exists(QDir(dir).filePath(QStringLiteral("test.db"))))
        return true;
#ifdef ZORVIK_GEN_BIN
    std::fprintf(stderr, "making a city of %d filials in %s\n", kFilials, qPrintable(dir));
    QProcess gen;
    gen.setProcessChannelMode(QProcess::ForwardedChannels);
    gen.start(
        QStringLiteral(ZORVIK_GEN_BIN),
        {QStringLiteral("--out"), dir, QStringLiteral("--filials"), QString::number(kFilials)});
    // No time limit, as a large city takes long to write. A generator that could not start fails
    // the first test, and the exit code means something only after a normal exit.
    return gen.waitForFinished(-1) && gen.exitStatus() == QProcess::NormalExit &&
           gen.exitCode() == 0;
#else
    std::fprintf(stderr, "no city in %s and no zorvik-gen in this build\n", qPrintable(dir));
    return false;
#endif
}

bool open(CDatabase& db) {
    const QString dir = folder();
    if (!ensure(dir))
        return false;
    const QString file = QDir(dir).filePath(QStringLiteral("test.db"));
    if (!db.open(file)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return false;
    }
    if (const CDbStatus attached = db.attachDefaults(dir); !attached.ok()) {
        std::fprintf(stderr, "cannot attach local.db and st.db in %s: %s\n", qPrintable(dir),
                     qPrintable(attached.message));
        return false;
    }
    return true;
}

void must(const CDbStatus& status, const char* what) {
    if (status.ok())
        return;
    std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(status.message));
    std::exit(1);
}

void must(bool done, const char* what) {
    if (done)
        return;
    std::fprintf(stderr, "%s failed\n", what);
    std::exit(1);
}

} // namespace CBenchCity
