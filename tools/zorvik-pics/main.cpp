// zorvik-pics: draws every picture of the program at both display scales and
// writes them as PNG files named by resource id ("<id>.png" at scale 1,
// "<id>@2.png" at scale 2), with the .qrc that lists them; and the program's
// icon for the desktop at the icon theme's sizes
// ("<theme folder>/<n>x<n>/apps/org.zorvik.Zorvik.png").
//
//   zorvik-pics <picture folder> [--qrc <file>] [--icons <theme folder>]

#include "PictureSet.h"
#include "ToolOutput.h"

#include "config/CommandLine.h"
#include "platform/AppFonts.h"
#include "platform/NativePath.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

namespace {

int usage() {
    CToolOutput::write(
        stderr,
        QStringLiteral(
            "usage: zorvik-pics <picture folder> [--qrc <file>] [--icons <theme folder>]\n"));
    return 2;
}

bool writeQrc(const QString& qrcPath, const QDir& pictures, const QStringList& files) {
    QFile f(qrcPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    const QDir base = QFileInfo(qrcPath).absoluteDir();
    QTextStream out(&f);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/pictures\">\n";
    for (const QString& name : files)
        out << "    <file alias=\"" << name << "\">"
            << base.relativeFilePath(pictures.absoluteFilePath(name)) << "</file>\n";
    out << "</qresource>\n</RCC>\n";
    return true;
}

// The same name as the launcher, so that the desktop finds the icon by it.
constexpr const char* kIconName = "org.zorvik.Zorvik.png";

bool writeDesktopIcons(const QString& themeDir) {
    for (const int size : CPictureSet::kDesktopIconSizes) {
        const QDir dir(QStringLiteral("%1/%2x%2/apps").arg(themeDir).arg(size));
        if (!dir.mkpath(QStringLiteral(".")) ||
            !CPictureSet::desktopIcon(size).save(dir.filePath(QLatin1String(kIconName)), "PNG"))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Text in the pictures needs a font engine but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    CAppFonts::install();

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption qrcOption(QStringLiteral("qrc"), QString(), QStringLiteral("file"));
    const QCommandLineOption iconsOption(QStringLiteral("icons"), QString(),
                                         QStringLiteral("theme folder"));
    parser.addOptions({qrcOption, iconsOption});
    if (!CCommandLine::parse(parser, CNativePath::arguments(argc, argv)).ok() ||
        parser.positionalArguments().size() != 1)
        return usage();
    const QString outDir = parser.positionalArguments().first();
    const QString qrc = parser.value(qrcOption);
    const QString icons = parser.value(iconsOption);
    if (outDir.isEmpty())
        return usage();

    QDir dir(outDir);
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "zorvik-pics: cannot create %s\n", qPrintable(outDir));
        return 1;
    }
    QStringList written;
    for (const CPictureSet::Spec& spec : CPictureSet::all()) {
        for (int scale : {1, 2}) {
            const QString name = scale == 1 ? QStringLiteral("%1.png").arg(spec.id)
                                            : QStringLiteral("%1@2.png").arg(spec.id);
            if (!CPictureSet::render(spec, scale).save(dir.filePath(name), "PNG")) {
                std::fprintf(stderr, "zorvik-pics: cannot write %s\n", qPrintable(name));
                return 1;
            }
            written << name;
        }
    }
    if (!qrc.isEmpty() && !writeQrc(qrc, dir, written)) {
        std::fprintf(stderr, "zorvik-pics: cannot write %s\n", qPrintable(qrc));
        return 1;
    }
    if (!icons.isEmpty() && !writeDesktopIcons(icons)) {
        std::fprintf(stderr, "zorvik-pics: cannot write the icons into %s\n", qPrintable(icons));
        return 1;
    }
    std::printf("%lld pictures written to %s\n", static_cast<long long>(written.size()),
                qPrintable(dir.absolutePath()));
    return 0;
}
