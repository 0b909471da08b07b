#include "platform/AppFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace {
bool g_tahoma = false;
QString g_ratingFamily;

int addFont(const QStringList& candidates, QString* family) {
    for (const QString& path : candidates) {
        if (!QFile::exists(path))
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        if (id >= 0) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (family && !families.isEmpty())
                *family = families.first();
            return id;
        }
    }
    return -1;
}
} // namespace

namespace CAppFonts {

void install() {
    const QString wine = QStringLiteral("/usr/share/wine/fonts/");
    g_tahoma = addFont({wine + QStringLiteral("tahoma.ttf")}, nullptr) >= 0;
    addFont({wine + QStringLiteral("tahomabd.ttf")}, nullptr);
    QString family;
    if (addFont({QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"),
                 QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf")},
                &family) >= 0) {
        g_ratingFamily = family;
        QFont::insertSubstitution(QString::fromLatin1(kRatingFace), family);
    }
    if (g_tahoma)
        QFont::insertSubstitution(QStringLiteral("MS Shell Dlg"), QStringLiteral("Tahoma"));
}

bool tahomaAvailable() { return g_tahoma; }

const QFont& ratingFont(int scale) {
    // Normal weight as the start-up asks; the registered face is bold italic
    // by itself, so Qt is asked for that style of it.
    static const auto make = [](int px) {
        QFont f(QString::fromLatin1(kRatingFace));
        f.setPixelSize(px);
        f.setWeight(QFont::Bold);
        f.setItalic(true);
        f.setStyleHint(QFont::SansSerif);
        return f;
    };
    static const QFont small = make(17);
    static const QFont large = make(34);
    return scale >= 2 ? large : small;
}

QFont tahoma(int pixelHeight, bool bold) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixelHeight > 0 ? pixelHeight : 1);
    f.setBold(bold);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

} // namespace CAppFonts
