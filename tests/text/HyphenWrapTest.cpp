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

// The text with "|" wherever a line may end with a hyphen.
QString marked(const QString& text) {
    const QList<bool> points = CHyphenWrap::hyphenPoints(text);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (points[i])
            out += QLatin1Char('|');
    }
    return out;
}

TEST(HyphenWrap, TelephoneStaysWholeTheLongerWordBreaksAroundItsSyllables) {
    const struct {
        const char16_t* text;
        int width;
        QStringList lines;
    } cases[] = {
        // Seven letters are never hyphenated: too wide, the word is cut.
        {u"Телефон", 81, {"Телефон"}},
        {u"Телефон", 50, {"Телеф", "он"}},
        // The whole word is measured with the hyphen its last break would add.
        {u"Телефонный", 111, {"Телефонный"}},
        {u"Телефонный", 110, {"Телефон-", "ный"}},
        // Four letters and "-" fit (50), seven and "-" (80) do not.
        {u"Телефонный", 80, {"Теле-", "фонный"}},
        {u"Телефонный", 51, {"Теле-", "фон-", "ный"}},
        {u"Телефонный", 50, {"Те-", "ле-", "фон-", "ный"}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(wrap(text, c.width), c.lines) << text.toStdString() << " at " << c.width;
    }
}

// The words of the demo city's rubrics, sub-rubrics and brands: where each may
// take a hyphen. English words break only between doubled consonants that
// stand between vowels, or not at all.
TEST(HyphenWrap, SyllablesOfTheRubricsWords) {
    const struct {
        const char16_t* word;
        const char16_t* syllables;
    } cases[] = {
        // Up to seven letters: never broken.
        {u"сауны", u"сауны"},
        {u"мойка", u"мойка"},
        {u"Телефон", u"Телефон"},
        {u"подъезд", u"подъезд"},
        // Between a vowel and a lone consonant; one consonant of two each side.
        {u"Бесконтактная", u"Бес|кон|такт|ная"},
        {u"Стоматологии", u"Сто|ма|то|ло|гии"},
        {u"Автомойки", u"Ав|то|мой|ки"},
        {u"недвижимости", u"нед|ви|жи|мос|ти"},
        {u"Ветеринарные", u"Ве|те|ри|нар|ные"},
        // Never before ь, ъ or й; never between two vowels.
        {u"Строительные", u"Строи|тель|ные"},
        {u"объявление", u"объ|явле|ние"},
        {u"Курьерские", u"Курь|ер|ские"},
        {u"Стройматериалы", u"Строй|ма|те|риа|лы"},
        {u"Автоэлектрика", u"Ав|тоэ|лек|три|ка"},
        // A consonant keeps the р or л after it; suffixes start their part.
        {u"предприятий", u"пред|прия|тий"},
        {u"Подключение", u"Под|клю|че|ние"},
        {u"автокресла", u"ав|то|кре|сла"},
        {u"Государственные", u"Го|су|дар|ствен|ные"},
        {u"Медицинские", u"Ме|ди|цин|ские"},
        {u"Агентства", u"Агент|ства"},
        {u"рольставни", u"роль|став|ни"},
        // No part of one letter, and no lone consonant part.
        {u"Обручальные", u"Обру|чаль|ные"},
        {u"Аквариумистика", u"Ак|ва|риу|мис|ти|ка"},
        // Capitals the same; the text's own hyphen parts the words.
        {u"ИНФОРМАЦИЯ", u"ИН|ФОР|МА|ЦИЯ"},
        {u"Интернет-провайдеры", u"Ин|тер|нет-про|вай|де|ры"},
        // English: doubled consonants only.
        {u"Rockletter", u"Rocklet|ter"},
        {u"Guinness", u"Guin|ness"},
        {u"Maybelline", u"Maybel|line"},
        {u"Volkswagen", u"Volkswagen"},
        {u"Michelin", u"Michelin"},
        // Letters of no class or mixed scripts: whole.
        {u"Київстарр", u"Київстарр"},
        {u"ВкусVilles", u"ВкусVilles"},
    };
    for (const auto& c : cases) {
        const QString word = QString::fromUtf16(c.word);
        EXPECT_EQ(marked(word), QString::fromUtf16(c.syllables)) << word.toStdString();
    }
}

TEST(HyphenWrap, ShortWordsNeverEndALineWithAHyphen) {
    const QString texts[] = {"сауны",
                             "мойка",
                             "Телефон",
                             "подъезд",
                             "Бани и сауны",
                             "Ручная мойка",
                             "Скорая помощь, полиция"};
    for (const QString& text : texts) {
        for (int width = 15; width <= 300; ++width) {
            for (const QString& line : wrap(text, width))
                EXPECT_FALSE(line.endsWith(QLatin1Char('-')))
                    << text.toStdString() << " at " << width << ": " << line.toStdString();
        }
    }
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
    const struct {
        char16_t c;
        CHyphenWrap::CharClass cls;
    } classes[] = {
        {u'Ё', CHyphenWrap::Vowel}, {u'ы', CHyphenWrap::Vowel}, {u'й', CHyphenWrap::Sign},
        {u'ъ', CHyphenWrap::Sign},  {u'y', CHyphenWrap::Vowel}, {u'j', CHyphenWrap::Consonant},
        {u'і', CHyphenWrap::Other}, {u'€', CHyphenWrap::Other},
    };
    for (const auto& c : classes)
        EXPECT_EQ(CHyphenWrap::charClass(QChar(c.c)), c.cls) << static_cast<int>(c.c);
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
        {u"Автомойки", 81, {"Автомой-", "ки"}},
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
// ("аа ба-" is 60 wide, "sict ex-" 38 over 35).
TEST(HyphenWrap, LineEndingInAHyphenAfterABlankFitsWithTheHyphen) {
    EXPECT_EQ(wrap(QStringLiteral("аа бакалавр"), 60), (QStringList{"аа", "бака-", "лавр"}));
    EXPECT_EQ(wrap(QStringLiteral("аа бакалавр"), 61), (QStringList{"аа ба-", "ка-", "лавр"}));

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
