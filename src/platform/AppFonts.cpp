#include "platform/AppFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QStringList>
#include <QtEndian>
#include <cmath>

namespace {
bool g_tahoma = false;
QString g_ratingFamily;

// The Tahoma clone's files need two mends before they draw as the handheld's
// Tahoma. They carry bitmap strikes for small sizes, drawn in place of the
// outlines; renaming the strike tables leaves only the outlines. And its bold
// face has the spacing of a bold face but the strokes of the normal one;
// marked as a semi-bold face instead of a bold one, it still answers every
// bold request while the renderer makes its strokes heavier.
constexpr int kDirectoryStart = 12;
constexpr int kEntrySize = 16;
constexpr int kSemiBold = 600;

void putBigEndian16(QByteArray& data, qsizetype at, quint16 value) {
    if (at + 2 <= data.size())
        qToBigEndian(value, data.data() + at);
}

quint16 bigEndian16(const QByteArray& data, qsizetype at) {
    return at + 2 <= data.size() ? qFromBigEndian<quint16>(data.constData() + at) : 0;
}

QByteArray mended(QByteArray font, bool bold) {
    if (font.size() < kDirectoryStart)
        return font;
    const int tables = bigEndian16(font, 4);
    for (int i = 0; i < tables; ++i) {
        const int at = kDirectoryStart + i * kEntrySize;
        if (at + kEntrySize > font.size())
            break;
        const QByteArray tag = font.mid(at, 4);
        const qsizetype table = qFromBigEndian<quint32>(font.constData() + at + 8);
        if (tag == "EBDT" || tag == "EBLC" || tag == "EBSC") {
            font[at] = 'x'; // an unknown table, ignored by the renderer
        } else if (bold && tag == "head") {
            constexpr int kMacStyle = 44; // bit 0: bold
            putBigEndian16(font, table + kMacStyle, bigEndian16(font, table + kMacStyle) & ~1u);
        } else if (bold && tag == "OS/2") {
            constexpr int kWeightClass = 4;
            constexpr int kSelection = 62; // bit 5: bold
            putBigEndian16(font, table + kWeightClass, kSemiBold);
            putBigEndian16(font, table + kSelection,
                           bigEndian16(font, table + kSelection) & ~0x20u);
        }
    }
    return font;
}

int addTahoma(const QString& path, bool bold) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return QFontDatabase::addApplicationFontFromData(mended(file.readAll(), bold));
}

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

// Offsets of usWinAscent and usWinDescent in the OpenType "OS/2" table.
constexpr int kWinAscentOffset = 74;
constexpr int kWinDescentOffset = 76;
constexpr int kProbePixels = 100;

// Cell height per em pixel of a font's face: (win ascent + win descent) /
// units per em, the height Windows gives a font for a positive height.
qreal cellPerEm(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid() && raw.unitsPerEm() > 0) {
        const QByteArray os2 = raw.fontTable("OS/2");
        if (os2.size() >= kWinDescentOffset + 2) {
            const auto* d = reinterpret_cast<const uchar*>(os2.constData());
            const int ascent = qFromBigEndian<quint16>(d + kWinAscentOffset);
            const int descent = qFromBigEndian<quint16>(d + kWinDescentOffset);
            if (ascent + descent > 0)
                return (ascent + descent) / raw.unitsPerEm();
        }
    }
    // A face without the table: Qt's own line metrics.
    QFont probe = font;
    probe.setPixelSize(kProbePixels);
    const QFontMetricsF m(probe);
    return (m.ascent() + m.descent()) / kProbePixels;
}

qreal familyCellPerEm(const QFont& font) {
    static QHash<QString, qreal> cache;
    const QString key = font.family() + (font.bold() ? QStringLiteral("|b") : QString());
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont probe = font;
        probe.setPixelSize(kProbePixels);
        it = cache.insert(key, cellPerEm(probe));
    }
    return it.value();
}

QFont withCell(QFont f, int cellHeight) {
    const qreal perEm = familyCellPerEm(f);
    const int em = perEm > 0 ? int(std::lround(cellHeight / perEm)) : cellHeight;
    f.setPixelSize(em > 0 ? em : 1);
    return f;
}

QFont tahomaFace(bool bold) {
    QFont f(QStringLiteral("Tahoma"));
    f.setBold(bold);
    f.setStyleHint(QFont::SansSerif);
    return f;
}
} // namespace

namespace CAppFonts {

void install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    const QString wine = QStringLiteral("/usr/share/wine/fonts/");
    g_tahoma = addTahoma(wine + QStringLiteral("tahoma.ttf"), false) >= 0;
    addTahoma(wine + QStringLiteral("tahomabd.ttf"), true);
    QString family;
    if (addFont(
            {QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"),
             QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf")},
            &family) >= 0) {
        g_ratingFamily = family;
        QFont::insertSubstitution(QString::fromLatin1(kRatingFace), family);
    }
    if (g_tahoma)
        QFont::insertSubstitution(QStringLiteral("MS Shell Dlg"), QStringLiteral("Tahoma"));
}

bool tahomaAvailable() {
    return g_tahoma;
}

const QFont& ratingFont(int scale) {
    // Normal weight as the start-up asks; the registered face is bold italic
    // by itself, so Qt is asked for that style of it.
    static const auto make = [](int cell) {
        QFont f(QString::fromLatin1(kRatingFace));
        f.setWeight(QFont::Bold);
        f.setItalic(true);
        f.setStyleHint(QFont::SansSerif);
        return withCell(f, cell);
    };
    static const QFont small = make(17);
    static const QFont large = make(34);
    return scale >= 2 ? large : small;
}

QFont tahoma(int cellHeight, bool bold) {
    return withCell(tahomaFace(bold), cellHeight);
}

QFont tahomaEm(int emPixels, bool bold) {
    QFont f = tahomaFace(bold);
    f.setPixelSize(emPixels > 0 ? emPixels : 1);
    return f;
}

qreal cellHeight(const QFont& font) {
    const int px = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    return px * familyCellPerEm(font);
}

} // namespace CAppFonts
