#include "CityGenerator.h"

#include "CityBuilder.h"
#include "data/DirectoryWriter.h"
#include "settings/SampleUpdate.h"

#include <QDir>

CCityGenerator::Parsed CCityGenerator::parse(const QStringList& args, Options* options,
                                             QString* problem) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            return Parsed::Help;
        if (arg != QLatin1String("--out") && arg != QLatin1String("--filials") &&
            arg != QLatin1String("--seed") && arg != QLatin1String("--update-file")) {
            *problem = QStringLiteral("unknown option %1").arg(arg);
            return Parsed::Bad;
        }
        if (i + 1 >= args.size()) {
            *problem = QStringLiteral("%1 needs a value").arg(arg);
            return Parsed::Bad;
        }
        const QString& value = args[++i];
        bool ok = true;
        if (arg == QLatin1String("--out")) {
            options->outDir = value;
            ok = !value.isEmpty();
        } else if (arg == QLatin1String("--update-file")) {
            options->updateFile = value;
            ok = !value.isEmpty();
        } else if (arg == QLatin1String("--filials")) {
            options->filials = value.toInt(&ok);
            ok = ok && options->filials >= 1 && options->filials <= kMaxFilials;
        } else {
            options->seed = value.toULongLong(&ok);
        }
        if (!ok) {
            *problem = QStringLiteral("bad value for %1: %2").arg(arg, value);
            return Parsed::Bad;
        }
    }
    if (options->outDir.isEmpty()) {
        *problem = QStringLiteral("--out DIR is required");
        return Parsed::Bad;
    }
    return Parsed::Run;
}

const char* CCityGenerator::usage() {
    return "Usage: zorvik-gen --out DIR [--filials N] [--seed S] [--update-file FILE]\n"
           "\n"
           "Writes a sample St Petersburg directory into DIR: test.db (the directory),\n"
           "st.db (the per-rubric lists) and local.db (empty favourites, history and\n"
           "edits). Existing files of those names are replaced.\n"
           "\n"
           "  --out DIR      folder to write into (created when missing)\n"
           "  --filials N    number of filials, 1 to 5000000 (default 20000)\n"
           "  --seed S       random seed, a whole number (default 1); the same seed\n"
           "                 and count give the same files\n"
           "  --update-file FILE\n"
           "                 also write a sample database update (.udb) for the new\n"
           "                 city: new filials, changed telephones and hours, one\n"
           "                 rubric dropped, some filials re-rated\n"
           "  --help         this text\n";
}

bool CCityGenerator::run(QString* error) {
    step(QStringLiteral("drawing a city of %1 filials").arg(m_options.filials));
    m_city = CCityBuilder(m_options.seed, m_options.filials).build();
    step(QStringLiteral("writing test.db, st.db and local.db into %1")
             .arg(QDir::toNativeSeparators(QDir(m_options.outDir).absolutePath())));
    if (!CDirectoryWriter(m_city).write(m_options.outDir, error))
        return false;
    if (m_options.updateFile.isEmpty())
        return true;
    step(QStringLiteral("writing the sample update %1")
             .arg(QDir::toNativeSeparators(m_options.updateFile)));
    return CSampleUpdate::writeForDirectory(
        QDir(m_options.outDir).filePath(QStringLiteral("test.db")), m_options.updateFile, error);
}
