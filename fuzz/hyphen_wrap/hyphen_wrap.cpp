// The hyphenating wrap over any text and any width: it ends (libFuzzer's
// -timeout catches a loop), loses no character, and every line fits its
// width unless the line is one unbreakable piece.
//
// Input: two bytes of width, one byte choosing the measure, then the text
// (UTF-8, or raw UTF-16 for unpaired surrogates and NULs).

#include "FuzzCheck.h"
#include "text/HyphenWrap.h"

#include <QString>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Per-character widths as a font gives them, zero widths included (marks
// and controls draw nothing).
CHyphenWrap::Measure measureOf(std::uint8_t kind) {
    switch (kind % 3) {
    case 0:
        return [](const QString& s) { return static_cast<int>(s.size()) * 6; };
    case 1:
        return [](const QString& s) {
            int w = 0;
            for (const QChar c : s)
                w += c.unicode() % 9;
            return w;
        };
    default:
        return [](const QString& s) {
            int w = 0;
            for (const QChar c : s)
                w += c.isSpace() ? 3 : (c.unicode() < 0x80 ? 5 : 9);
            return w;
        };
    }
}

// What a reader sees of the text: every character but blanks and hyphens,
// which the wrap may take away at a line end or add at a syllable break.
QString visible(const QString& s) {
    QString out;
    for (const QChar c : s)
        if (!c.isSpace() && c != QLatin1Char('-'))
            out += c;
    return out;
}

// One piece the wrap cannot break: it breaks only after a character that
// is no break character, at the break character that follows it, so break
// characters at the start of a line and those it ends with ("слово,") make
// no break point. Other blanks, such as U+2000, are no break points either.
bool unbreakable(QString line) {
    while (!line.isEmpty() && CHyphenWrap::isBreakChar(line.back()))
        line.chop(1);
    // The wrap's own rule of where a line may end: "10:00" or "3.5" is one
    // piece, "трейд-ин" two.
    for (qsizetype k = 1; k < line.size(); ++k)
        if (!CHyphenWrap::isBreakChar(line[k - 1]) && CHyphenWrap::breaksAfter(line, k))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int width = in.ConsumeIntegralInRange<int>(-4, 600);
    const std::uint8_t kind = in.ConsumeIntegral<std::uint8_t>();
    const std::vector<char> bytes = in.ConsumeRemainingBytes<char>();
    QString text;
    if (kind & 0x80)
        text = QString(reinterpret_cast<const QChar*>(bytes.data()),
                       static_cast<qsizetype>(bytes.size() / 2));
    else
        text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const CHyphenWrap::Measure measure = measureOf(kind);

    const QList<CHyphenWrap::Line> lines = CHyphenWrap::wrapWithWidths(text, width, measure);
    QString joined;
    for (const CHyphenWrap::Line& l : lines) {
        FUZZ_CHECK(l.width == measure(l.text), l.text);
        FUZZ_CHECK(
            l.width < width || unbreakable(l.text),
            QStringLiteral("line %1 of width %2 over %3").arg(l.text).arg(l.width).arg(width));
        joined += l.text;
    }
    FUZZ_CHECK(visible(joined) == visible(text), QStringLiteral("lost text: %1").arg(joined));
    FUZZ_CHECK(CHyphenWrap::wrap(text, width, measure).size() == lines.size(), text);

    const QString fitted = CHyphenWrap::fit(text, width, measure);
    FUZZ_CHECK(measure(fitted) <= width || fitted == QStringLiteral("..."), fitted);
    return 0;
}
