#include "text/HyphenWrap.h"

#include <QFontMetrics>

namespace {
const QString kConsonants = QStringLiteral("БВГДЖЗКЛМНПРСТФХЦЧШЩбвгджзклмнпрстфхцчшщ"
                                           "BCDFGHKLMNPQRSTVWXYZbcdfghklmnpqrstvwxyz");
const QString kVowels = QStringLiteral("АЕИОУЭЮЯЙаеиоуэюяйAEIOUJaeiouj");
const QString kSigns = QStringLiteral("ЫЬЪыьъ");
const QString kBreakChars = QStringLiteral(" ,;:.?!/\n\r");
const QString kHyphen = QStringLiteral("-");
const QString kEllipsis = QStringLiteral("...");
} // namespace

CHyphenWrap::CharClass CHyphenWrap::charClass(QChar c) {
    if (kConsonants.contains(c))
        return Consonant;
    if (kVowels.contains(c))
        return Vowel;
    if (kSigns.contains(c))
        return Sign;
    return Other;
}

bool CHyphenWrap::isBreakChar(QChar c) {
    return kBreakChars.contains(c);
}

bool CHyphenWrap::breaksAfter(const QString& text, qsizetype i) {
    const QChar c = text[i];
    const bool digitsAround =
        i > 0 && i + 1 < text.size() && text[i - 1].isDigit() && text[i + 1].isDigit();
    // "10:00", "3.5", "5/1" and "1,5" read as one number: a reader never
    // expects the line to end inside them.
    if (isBreakChar(c))
        return !digitsAround;
    // A hyphen of the text itself ("трейд-ин", "бизнес-центр") is a natural
    // place to end a line, but not the dash of a range of times or numbers.
    return c == QLatin1Char('-') && i > 0 && i + 1 < text.size() && text[i - 1].isLetter() &&
           text[i + 1].isLetter();
}

bool CHyphenWrap::isShortI(QChar c) {
    return c == QChar(u'й') || c == QChar(u'Й');
}

bool CHyphenWrap::vowelInRest(const QString& text, qsizetype i) {
    // Up to the end of the word; a lone vowel right after i that closes the
    // word makes no syllable of its own.
    for (qsizetype k = i + 1; k < text.size(); ++k) {
        const CharClass c = charClass(text[k]);
        if (c == Other)
            return false;
        if (c != Vowel)
            continue;
        if (k == i + 1 && k + 1 < text.size() && charClass(text[k + 1]) == Other)
            continue;
        return true;
    }
    return false;
}

bool CHyphenWrap::hyphenAfter(const QString& text, qsizetype i) {
    const CharClass prev = charClass(text[i - 1]);
    const CharClass cur = charClass(text[i]);
    const CharClass next = charClass(text[i + 1]);
    const CharClass after = charClass(text[i + 2]);
    // й belongs to the vowel before it: it never begins a line, and it closes
    // a syllable as a consonant would ("май-ка", "трей-динг").
    if (isShortI(text[i + 1]))
        return false;
    if (isShortI(text[i]) && prev == Vowel && next == Consonant && after != Sign)
        return true;
    if (cur == Consonant && prev == Vowel && next == Consonant && after != Sign)
        return true;
    if (cur == Vowel && prev == Consonant && next == Consonant && after == Vowel)
        return true;
    if (cur == Vowel && prev == Consonant && next == Vowel && after == Consonant)
        return true;
    return cur == Sign;
}

// Where the line being filled may end: the last break point known, whether
// it takes a hyphen, and the word's letters around it.
struct CHyphenWrap::Breaks {
    qsizetype b = 0;
    bool known = false;
    bool hyphen = false;
    int letters = 0;
    int skip = 0;
};

// The character at i fits on the line (`candidate` ends with it): it may be
// the line's new break point, after a blank or inside a word with a hyphen.
void CHyphenWrap::noteBreak(const QString& text, qsizetype i, const QString& candidate, int width,
                            const Measure& measure, Breaks& at) {
    if (i > 0 && !isBreakChar(text[i - 1]) && breaksAfter(text, i)) {
        at.b = i;
        at.known = true;
        at.hyphen = false;
    }
    if (i >= text.size() - 2)
        return;
    if (charClass(text[i]) == Other) {
        at.letters = 0;
        return;
    }
    ++at.letters;
    if (at.skip > 0) {
        --at.skip;
    } else if (at.letters > 1 && vowelInRest(text, i) && hyphenAfter(text, i) &&
               (at.hyphen || measure(candidate + kHyphen) < width)) {
        // After a blank the candidate was measured without a hyphen: the
        // line this break ends must fit with it.
        at.b = i;
        at.known = true;
        at.hyphen = true;
        at.skip = 1;
    }
}

QList<CHyphenWrap::Line> CHyphenWrap::wrapWithWidths(const QString& text, int width,
                                                     const Measure& measure) {
    QList<Line> lines;
    if (text.isEmpty())
        return lines;
    const qsizetype n = text.size();
    const auto addLine = [&](const QString& raw) {
        const QString t = raw.trimmed();
        lines.append({t, measure(t)});
    };

    qsizetype start = 0;
    Breaks at;
    qsizetype i = 0;
    while (i < n) {
        QString candidate = text.mid(start, i - start + 1);
        if (at.hyphen)
            candidate += kHyphen;
        if (measure(candidate) < width) {
            noteBreak(text, i, candidate, width, measure, at);
            ++i;
        } else if (at.known) {
            QString line = text.mid(start, at.b - start + 1);
            if (at.hyphen)
                line += kHyphen;
            addLine(line);
            start = at.b + 1;
            i = at.b + 1;
            at.known = false;
            // The next line is measured as if it ended with a hyphen until
            // its own break point is known.
            at.hyphen = true;
        } else {
            // Nothing to break at: the line ends with this character.
            at.b = i;
            at.known = true;
            at.hyphen = false;
            ++i;
        }
    }
    // A text that ends in blanks after its last break leaves nothing to show
    // on a line of its own.
    if (start < n && !(text.mid(start).trimmed().isEmpty() && !lines.isEmpty()))
        addLine(text.mid(start));
    return lines;
}

QStringList CHyphenWrap::wrap(const QString& text, int width, const Measure& measure) {
    QStringList out;
    for (const Line& l : wrapWithWidths(text, width, measure))
        out << l.text;
    return out;
}

QString CHyphenWrap::fit(const QString& text, int width, const Measure& measure) {
    if (measure(text) <= width)
        return text;
    QString t = text;
    while (!t.isEmpty()) {
        t.chop(1);
        if (measure(t + kEllipsis) <= width)
            break;
    }
    return t + kEllipsis;
}

CHyphenWrap::Measure CHyphenWrap::fontMeasure(const QFontMetrics& metrics) {
    return [&metrics](const QString& s) { return metrics.horizontalAdvance(s); };
}
