#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QFontMetrics;

// Breaks a text into lines that fit a width, hyphenating long Russian words
// between syllables and long English words only between doubled consonants. The width of a piece of
// text comes from a measure function, so the same rules run on a real font or on a fixed-width
// measure. Used by the card, the rubric tree, the city information page and
// the map heading.
class CHyphenWrap {
public:
    using Measure = std::function<int(const QString&)>;

    // Letter classes of the syllable rules. A sign (ь, ъ, й) belongs to the
    // letter before it and never begins a part of a word.
    enum CharClass { Other = 1, Vowel = 2, Consonant = 3, Sign = 4 };
    // A word of up to this many letters is never hyphenated.
    static constexpr int kShortestBroken = 8;

    struct Line {
        QString text;
        int width = 0; // measured width of the trimmed line
    };

    static CharClass charClass(QChar c);
    static bool isBreakChar(QChar c);
    // Whether a line may end after text[i] without a hyphen of its own: a
    // break character outside a number or a time, or the text's hyphen
    // between two letters.
    static bool breaksAfter(const QString& text, qsizetype i);
    // Where a line may end inside a word with a hyphen: flag i is set when a
    // hyphen may follow text[i].
    static QList<bool> hyphenPoints(const QString& text);

    // Lines of the text, trimmed; an empty text gives no lines. A line is
    // accepted while its width (with the hyphen it would end with) stays
    // below the width.
    static QStringList wrap(const QString& text, int width, const Measure& measure);
    // The same lines with their widths, for tap tests on the drawn text.
    static QList<Line> wrapWithWidths(const QString& text, int width, const Measure& measure);

    // A text wider than the width loses characters from its end until it
    // fits followed by "..."; a text that fits comes back unchanged.
    static QString fit(const QString& text, int width, const Measure& measure);

    // A measure over a font's metrics (the metrics must outlive the measure).
    static Measure fontMeasure(const QFontMetrics& metrics);

private:
    struct Breaks;
    static void noteBreak(const QString& text, qsizetype i, bool hyphenHere,
                          const QString& candidate, int width, const Measure& measure, Breaks& at);
    static qsizetype consonantsBefore(const QString& run);
    static QList<qsizetype> russianBreaks(const QString& word);
    static QList<qsizetype> englishBreaks(const QString& word);
};
