#include "text/HyphenWrap.h"

#include <gtest/gtest.h>

namespace {

// Every character 10 pixels wide.
int fixed(const QString& s) {
    return static_cast<int>(s.size()) * 10;
}

QStringList wrap(const QString& text, int width) {
    return CHyphenWrap::wrap(text, width, fixed);
}

TEST(HyphenWrap, TelephoneAroundItsHyphenPoints) {
    const struct {
        int width;
        QStringList lines;
    } cases[] = {
        // The whole word is measured with the hyphen its last break would add.
        {81, {"Телефон"}},
        {80, {"Теле-", "фон"}},
        // Four letters and "-" fit (50), five letters and "-" (60) do not.
        {51, {"Теле-", "фон"}},
        {60, {"Теле-", "фон"}},
        {50, {"Те-", "ле-", "фон"}},
        {31, {"Те-", "ле-", "фон"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrap(QStringLiteral("Телефон"), c.width), c.lines) << c.width;
}

TEST(HyphenWrap, BreaksAtTheLastBlankThatFits) {
    EXPECT_EQ(wrap(QStringLiteral("один два три"), 95), (QStringList{"один два", "три"}));
    EXPECT_EQ(wrap(QStringLiteral("один два три"), 200), (QStringList{"один два три"}));
}

TEST(HyphenWrap, WordWiderThanTheLineIsCutAfterTheOverflowingCharacter) {
    EXPECT_EQ(wrap(QStringLiteral("ббббббб"), 35), (QStringList{"бббб", "ббб"}));
}

TEST(HyphenWrap, RunOfBreakCharactersBreaksAfterItsFirst) {
    EXPECT_EQ(wrap(QStringLiteral("бв,,, гд"), 55), (QStringList{"бв,", ",, гд"}));
}

TEST(HyphenWrap, EmptyTextGivesNoLines) {
    EXPECT_TRUE(wrap(QString(), 100).isEmpty());
}

TEST(HyphenWrap, HyphensOnlyBetweenSyllablesAwayFromTheWordEnds) {
    const QString words[] = {"Телефон",    "организации", "Информация", "подъезд",
                             "Rockletter", "ОБЛАКО",      "Ъаъаъа"};
    for (const QString& word : words) {
        for (int width = 15; width <= 200; ++width) {
            const QStringList lines = wrap(word, width);
            EXPECT_EQ(lines.join(QString()).remove(QLatin1Char('-')), word) << word.toStdString();
            qsizetype consumed = 0;
            for (const QString& line : lines) {
                if (!line.endsWith(QLatin1Char('-'))) {
                    consumed += line.size();
                    continue;
                }
                const qsizetype before = consumed + line.size() - 1;
                EXPECT_GE(before, 2) << word.toStdString() << " at " << width;
                EXPECT_GE(word.size() - before, 2) << word.toStdString() << " at " << width;
                consumed = before;
            }
        }
    }
}

TEST(HyphenWrap, NoHyphenWhenTheRestHasNoVowel) {
    // "Телефонн" could break after "Телефо" by its letters, but "нн" has no vowel.
    for (int width = 15; width <= 120; ++width) {
        for (const QString& line : wrap(QStringLiteral("Телефонн"), width))
            EXPECT_NE(line, QStringLiteral("Телефо-")) << width;
    }
}

TEST(HyphenWrap, CharactersOutsideTheAlphabetsStayAsTheyAre) {
    EXPECT_EQ(wrap(QStringLiteral("Ёлка — €5"), 500), (QStringList{"Ёлка — €5"}));
    EXPECT_EQ(CHyphenWrap::charClass(QChar(u'Ё')), CHyphenWrap::Other);
    EXPECT_EQ(CHyphenWrap::charClass(QChar(u'й')), CHyphenWrap::Vowel);
    EXPECT_EQ(CHyphenWrap::charClass(QChar(u'ъ')), CHyphenWrap::Sign);
    EXPECT_EQ(CHyphenWrap::charClass(QChar(u'y')), CHyphenWrap::Consonant);
}

TEST(HyphenWrap, RussianReadersBreaks) {
    const struct {
        const char16_t* text;
        int width;
        QStringList lines;
    } cases[] = {
        // A time range stays whole; the line ends before it.
        {u"Режим работы: 10:00-18:00", 200, {"Режим работы:", "10:00-18:00"}},
        {u"пн-пт 10:00-18:00, сб 11:00-16:00", 160, {"пн-пт", "10:00-18:00,", "сб 11:00-16:00"}},
        {u"цена 3.5 или 1,5 д. 5/1", 100, {"цена 3.5", "или 1,5", "д. 5/1"}},
        // й stays with the vowel before it.
        {u"трейд-ин", 60, {"трейд-", "ин"}},
        {u"трейдинг", 60, {"трей-", "динг"}},
        {u"майка", 41, {"май-", "ка"}},
        // The text's own hyphen ends a line only between letters.
        {u"бизнес-центр", 100, {"бизнес-", "центр"}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(wrap(text, c.width), c.lines) << text.toStdString() << " at " << c.width;
    }
}

TEST(HyphenWrap, NoWidthSplitsATimeOrSeparatesShortI) {
    const QString texts[] = {
        QStringLiteral("Режим работы: пн-пт 10:00-18:00, сб 11:00-16:00, обед 13:00-14:00"),
        QStringLiteral("трейд-ин, Чайковского, стройка, майонез, Войковская, лайнер"),
        QStringLiteral("тел. 123.45 и 2,5 кг, дом 12/3"),
    };
    const QStringList whole = {"10:00-18:00", "11:00-16:00", "13:00-14:00",
                               "123.45",      "2,5",         "12/3"};
    for (const QString& text : texts) {
        for (int width = 120; width <= 400; width += 5) {
            const QStringList lines = wrap(text, width);
            for (const QString& piece : whole) {
                if (text.contains(piece)) {
                    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(piece))
                        << piece.toStdString() << " at " << width;
                }
            }
            for (const QString& line : lines)
                EXPECT_FALSE(line.startsWith(QChar(u'й'))) << line.toStdString() << " at " << width;
        }
    }
}

TEST(HyphenWrap, FitWithEllipsis) {
    EXPECT_EQ(CHyphenWrap::fit(QStringLiteral("Телефон"), 70, fixed), QStringLiteral("Телефон"));
    EXPECT_EQ(CHyphenWrap::fit(QStringLiteral("Телефон"), 69, fixed), QStringLiteral("Тел..."));
    EXPECT_EQ(CHyphenWrap::fit(QStringLiteral("Телефон"), 45, fixed), QStringLiteral("Т..."));
    EXPECT_EQ(CHyphenWrap::fit(QStringLiteral("Телефон"), 5, fixed), QStringLiteral("..."));
}

TEST(HyphenWrap, LinesKeepTheirWidths) {
    const auto lines = CHyphenWrap::wrapWithWidths(QStringLiteral("один два три"), 95, fixed);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].width, 80);
    EXPECT_EQ(lines[1].width, 30);
}

// A syllable break right after a blank was taken when the line fitted
// without its hyphen, so the line ended with a hyphen past the width
// ("aa ba-" is 60 wide, "sict ex-" 38 over 35).
TEST(HyphenWrap, LineEndingInAHyphenAfterABlankFitsWithTheHyphen) {
    EXPECT_EQ(wrap(QStringLiteral("aa bakalavr"), 60), (QStringList{"aa", "baka-", "lavr"}));
    EXPECT_EQ(wrap(QStringLiteral("aa bakalavr"), 61), (QStringList{"aa ba-", "ka-", "lavr"}));

    // The fuzzer's input: blanks 3 wide, ASCII 5, anything else 9.
    const auto measure = [](const QString& s) {
        int w = 0;
        for (const QChar c : s)
            w += c.isSpace() ? 3 : (c.unicode() < 0x80 ? 5 : 9);
        return w;
    };
    const char bytes[] = "\x1e\x00\x01SuparcalifrUgilistifrUgilisict expi\xa3\x93\x96\x9b"
                         "ocio                       u; s   a\xa8\0";
    const QString text = QString::fromUtf8(bytes, sizeof bytes - 1);
    for (const CHyphenWrap::Line& l : CHyphenWrap::wrapWithWidths(text, 35, measure)) {
        if (!l.text.contains(QLatin1Char(' ')))
            continue; // one unbreakable piece may be wider
        EXPECT_LT(l.width, 35) << l.text.toStdString();
    }
}

} // namespace
