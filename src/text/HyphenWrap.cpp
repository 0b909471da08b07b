#include "text/HyphenWrap.h"

#include <QFontMetrics>
#include <algorithm>

namespace {
const QString kConsonants = QStringLiteral("БВГДЖЗКЛМНПРСТФХЦЧШЩбвгджзклмнпрстфхцчшщ"
                                           "BCDFGHJKLMNPQRSTVWXZbcdfghjklmnpqrstvwxz");
const QString kVowels = QStringLiteral("АЕЁИОУЫЭЮЯаеёиоуыэюяAEIOUYaeiouy");
const QString kSigns = QStringLiteral("ЬЪЙьъй");
const QString kBreakChars = QStringLiteral(" ,;:.?!/\n\r");
const QString kHyphen = QStringLiteral("-");
const QString kEllipsis = QStringLiteral("...");

bool isCyrillic(QChar c) {
    return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF;
}
bool isBasicLatin(QChar c) {
    return c.unicode() < 0x80;
}
// The word is one of the language's own: every letter has a class and is
// of the script. A word of mixed or other letters ("Škoda", "Київ") is
// never hyphenated.
bool wordOf(const QString& word, bool (*script)(QChar)) {
    return std::all_of(word.begin(), word.end(), [script](QChar c) {
        return script(c) && CHyphenWrap::charClass(c) != CHyphenWrap::Other;
    });
}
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

// How many consonants of a run between two vowels stay before the break: one
// of two ("кон-такт"), two of three or more ("Бесконтакт-ная"); a consonant
// never leaves the р or л it opens a syllable with ("пред-приятий",
// "авто-кресла"), and the suffixes' "ств", "ск" and "ст" begin the next part
// after other consonants ("государ-ственные", "медицин-ские",
// "роль-ставни").
qsizetype CHyphenWrap::consonantsBefore(const QString& run) {
    static const QString kEndings[] = {QStringLiteral("ств"), QStringLiteral("ск"),
                                       QStringLiteral("ст")};
    static const QString kObstruents = QStringLiteral("бвгджзкпстфхцчшщ");
    static const QString kLiquids = QStringLiteral("рл");
    const QString lower = run.toLower();
    const qsizetype n = lower.size();
    for (const QString& ending : kEndings)
        if (n > ending.size() && lower.endsWith(ending))
            return n - ending.size();
    qsizetype t = n == 2 ? 1 : 2;
    if (kObstruents.contains(lower[t - 1]) && kLiquids.contains(lower[t]))
        --t;
    return t;
}

// One break between each two vowels that have consonants or a sign between
// them, given as the index of the first letter of the part after it: before
// a lone consonant ("ре-ка"), inside a longer run as consonantsBefore says.
// A sign stays with the letter before it ("мой-ка", "боль-шой",
// "объ-явление", "рай-он"). Two vowels side by side are never parted
// ("сау-ны" at most).
QList<qsizetype> CHyphenWrap::russianBreaks(const QString& word) {
    QList<qsizetype> vowels;
    for (qsizetype k = 0; k < word.size(); ++k)
        if (charClass(word[k]) == Vowel)
            vowels << k;
    QList<qsizetype> breaks;
    for (qsizetype v = 0; v + 1 < vowels.size(); ++v) {
        const qsizetype a = vowels[v];
        const qsizetype b = vowels[v + 1];
        QList<qsizetype> consonants;
        QString run;
        for (qsizetype k = a + 1; k < b; ++k) {
            if (charClass(word[k]) == Consonant) {
                consonants << k;
                run += word[k];
            }
        }
        if (b == a + 1)
            continue;
        if (consonants.isEmpty())
            breaks << b; // only signs between: "рай-он"
        else if (consonants.size() == 1)
            breaks << (consonants[0] + 1 < b ? b : consonants[0]);
        else
            breaks << consonants[consonantsBefore(run)];
    }
    return breaks;
}

// English words are parted only where no reader hesitates: between two equal
// consonants that stand between vowels ("Rocklet-ter", "Guin-ness").
QList<qsizetype> CHyphenWrap::englishBreaks(const QString& word) {
    QList<qsizetype> breaks;
    for (qsizetype k = 1; k + 2 < word.size(); ++k) {
        if (charClass(word[k]) == Consonant && word[k].toLower() == word[k + 1].toLower() &&
            charClass(word[k - 1]) == Vowel && charClass(word[k + 2]) == Vowel)
            breaks << k + 1;
    }
    return breaks;
}

QList<bool> CHyphenWrap::hyphenPoints(const QString& text) {
    QList<bool> points(text.size(), false);
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i;
        while (end < text.size() && text[end].isLetter())
            ++end;
        if (end == i) {
            ++i;
            continue;
        }
        const QString word = text.mid(i, end - i);
        QList<qsizetype> breaks;
        if (word.size() >= kShortestBroken) {
            if (wordOf(word, isCyrillic))
                breaks = russianBreaks(word);
            else if (wordOf(word, isBasicLatin))
                breaks = englishBreaks(word);
        }
        // No part of two letters or less at either end, and none between
        // two breaks: no line holds a lone letter of a word.
        qsizetype last = 0;
        for (const qsizetype k : std::as_const(breaks)) {
            if (k - last >= 2 && word.size() - k >= 2) {
                points[i + k - 1] = true;
                last = k;
            }
        }
        i = end;
    }
    return points;
}

// Where the line being filled may end: the last break point known, whether
// it takes a hyphen, and the word's letters around it.
struct CHyphenWrap::Breaks {
    qsizetype b = 0;
    bool known = false;
    bool hyphen = false;
};

// The character at i fits on the line (`candidate` ends with it): it may be
// the line's new break point, after a blank or inside a word with a hyphen.
void CHyphenWrap::noteBreak(const QString& text, qsizetype i, bool hyphenHere,
                            const QString& candidate, int width, const Measure& measure,
                            Breaks& at) {
    if (i > 0 && !isBreakChar(text[i - 1]) && breaksAfter(text, i)) {
        at.b = i;
        at.known = true;
        at.hyphen = false;
    }
    if (hyphenHere && (at.hyphen || measure(candidate + kHyphen) < width)) {
        // After a blank the candidate was measured without a hyphen: the
        // line this break ends must fit with it.
        at.b = i;
        at.known = true;
        at.hyphen = true;
    }
}

QList<CHyphenWrap::Line> CHyphenWrap::wrapWithWidths(const QString& text, int width,
                                                     const Measure& measure) {
    QList<Line> lines;
    if (text.isEmpty())
        return lines;
    const qsizetype n = text.size();
    const QList<bool> hyphens = hyphenPoints(text);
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
            noteBreak(text, i, hyphens[i], candidate, width, measure, at);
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
