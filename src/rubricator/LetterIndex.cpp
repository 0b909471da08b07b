/*
 * Builds the cell texts of the chosen alphabet, maps taps to cell indexes and paints the cells.
 * Drawing and hit testing share one numbering, with odd indexes at the left of a row and even ones
 * at the right, so a change to the order or the split must be made in both. The alphabet is one
 * global value read on each call, so an index kept across a change of alphabet may mean another
 * letter.
 */
#include "rubricator/LetterIndex.h"

#include "platform/AppFonts.h"
#include "rubricator/RubrLayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kYoRow = 3; // the left row of "Ё" and "Ж"

CLetterIndex::Alphabet g_alphabet = CLetterIndex::Alphabet::Cyrillic;

} // namespace

void CLetterIndex::setAlphabet(Alphabet alphabet) {
    g_alphabet = alphabet;
}

CLetterIndex::Alphabet CLetterIndex::alphabet() {
    return g_alphabet;
}

int CLetterIndex::count() {
    return static_cast<int>(texts().size());
}

const QStringList& CLetterIndex::texts() {
    // Both lists are built once and kept, so a returned reference stays valid after the alphabet
    // changes but still names the old list.
    static const QStringList latin = [] {
        QStringList t{QStringLiteral("0..9")};
        for (char c = 'A'; c <= 'Z'; ++c)
            t << QString(QLatin1Char(c));
        return t;
    }();
    if (g_alphabet == Alphabet::Latin)
        return latin;
    static const QStringList all = [] {
        QStringList t{QStringLiteral("0..9")};
        for (char16_t c = u'А'; c <= u'Е'; ++c)
            t << QString(QChar(c));
        // "Ё" lies outside the run of character codes from "А" to "Я", so it is put in by hand,
        // which makes it index 7.
        t << QStringLiteral("Ё");
        for (char16_t c = u'Ж'; c <= u'Щ'; ++c)
            t << QString(QChar(c));
        for (char16_t c = u'Э'; c <= u'Я'; ++c)
            t << QString(QChar(c));
        return t;
    }();
    return all;
}

QString CLetterIndex::text(int letter) {
    return letter >= 0 && letter < count() ? texts().at(letter) : QString();
}

int CLetterIndex::indexOf(QChar c) {
    // Starts at 1 because cell 0 begins with "0": a digit gives kMiss, not the digits cell.
    for (int i = 1; i < count(); ++i) {
        if (texts().at(i).at(0) == c)
            return i;
    }
    return kMiss;
}

QString CLetterIndex::caption(int letter) {
    if (letter < 0 || letter >= count())
        return QStringLiteral("Рубрикатор");
    return QStringLiteral("Рубрикатор: ") + text(letter);
}

int CLetterIndex::hitTest(const CRubrLayout& l, const QPoint& pt) {
    const int x = pt.x();
    const int y = pt.y();
    int index = kMiss;
    if (l.rightColumn.contains(pt)) {
        const int row = (y - l.rightRowsTop) / l.rightRowHeight;
        const int left = l.rightColumn.left();
        const int right = left + l.rightColumn.width();
        // 13 is kFirstRight. The right half of row 2 gives 2 * 2 + 14 = 18; row 9 would give at
        // least 31, past the last Cyrillic index 30, and the check at the end makes that kMiss.
        index = 2 * row + (x <= left + (right - left) / 2 ? 13 : 14);
    } else if (l.leftColumn.contains(pt)) {
        const int right = l.leftColumn.left() + l.leftColumn.width();
        if (y <= l.allBottom)
            return kNone;
        if (y <= l.digitsBottom)
            return kDigits;
        const int row = (y - l.leftRowsTop) / l.leftRowHeight;
        index = 2 * row + 1 + (x > right / 2 ? 1 : 0);
    }
    // The columns reach below their last row of letters: a tap there is no
    // letter at all.
    return index >= 1 && index < count() ? index : kMiss;
}

void CLetterIndex::draw(QPainter& p, const CRubrLayout& l, int current, const QImage& allNone,
                        const QImage& allLetter) {
    const QImage& all = current < 0 ? allNone : allLetter;
    if (!all.isNull())
        p.drawImage(l.allPicture, all);

    const QColor red(255, 0, 0);
    const QColor black(0, 0, 0);
    p.setFont(CAppFonts::tahoma(l.digitsFontPx, true));
    p.setPen(current == kDigits ? red : black);
    p.drawText(l.digitsCell, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
               text(kDigits));

    const QFont font = CAppFonts::tahoma(l.letterFontPx, true);
    p.setFont(font);
    const QFontMetrics fm(font);
    const bool cyrillic = g_alphabet == Alphabet::Cyrillic;
    // Goes row by row, two letters at a time. kFirstRight is odd, so no pair straddles the
    // columns, and both alphabets have an odd count, 31 and 27, so first + 1 is a valid cell in
    // the last row too.
    for (int first = 1; first < count(); first += 2) {
        const bool right = first >= kFirstRight;
        const int row = right ? (first - kFirstRight) / 2 : (first - 1) / 2;
        const int columnX = right ? l.rightDrawX : 0;
        const int columnWidth = right ? l.rightDrawWidth : l.leftDrawWidth;
        int top = right ? l.rightFirstRowTop + row * l.rightRowHeight
                        : l.leftFirstRowTop + row * l.leftRowHeight;
        int height = right ? std::min(l.textBoxHeight, l.rightRowHeight) : l.textBoxHeight;
        int shift1 = 0;
        int shift2 = 0;
        // In the Latin alphabet this row holds "G" and "H", which keep the usual box.
        if (cyrillic && !right && row == kYoRow) {
            // "Ё" has its dots above the usual letter box.
            height = l.leftRowHeight;
            top += 1;
            shift1 = 1;
            shift2 = 2;
        }
        const QString a = text(first);
        const QString b = text(first + 1);
        const int wa = fm.horizontalAdvance(a);
        const int wb = fm.horizontalAdvance(b);
        // The spare width makes three equal gaps: letters 10 and 12 wide in a column of 40 leave
        // 18, so the gap is 6 and they start at 6 and 22.
        const int gap = (columnWidth - wa - wb) / 3;
        const int xa = columnX + gap + shift1;
        const int xb = columnX + gap + wa + gap + shift2;
        // A row lower than the letters' ascent must not shave off accents
        // such as the breve of "Й": the ink may stand above the row's box.
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
        p.setPen(current == first ? red : black);
        p.drawText(QRect(xa, top, wa, height), flags, a);
        p.setPen(current == first + 1 ? red : black);
        p.drawText(QRect(xb, top, wb, height), flags, b);
    }
}
