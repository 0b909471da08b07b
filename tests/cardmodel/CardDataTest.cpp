/*
 * Stores small sets of directory rows and checks what CCardData::load makes of one filial: names,
 * address line, telephones, hours, rubrics, brands, keywords and the favourite flag. The tests
 * follow one path: calls on m_city write the rows, then the fixture's load() reads a fresh card
 * through db(), so the rows must be in place before the card that needs them is loaded. Filials
 * point by id at the streets and metro station that SetUp stores. Texts are compared whole, which
 * fixes separators and order as well as values.
 */
#include "cardmodel/CardData.h"
#include "CitySession.h"

namespace {

class CardDataTest : public CitySessionTest {
protected:
    void SetUp() override {
        // Street 1 has an empty name and an empty prefix, so a filial placed there has no street
        // to show. Street 2 reads "Садовая ул.", the prefix following the name.
        m_city.streetPrefix(0, "").streetPrefix(1, "ул.");
        m_city.street(1, "", 0).street(2, "Садовая", 1);
        m_city.metro(3, "Гостиный двор");
    }
    // Each call starts from a new CCardData, so nothing of an earlier filial or vip level can
    // linger in the result. The vip number is turned into rules before the read and changes what
    // is loaded.
    CCardData load(int filialId, int vip) {
        CCardData d;
        d.load(db(), filialId, VipRules::fromNumber(vip));
        return d;
    }
};

TEST_F(CardDataTest, TelephonesGetBackTheirTrailingZeros) {
    m_city.filial({.id = 1, .name = "А", .streetId = 2});
    m_city.phone(1, std::nullopt, "1234500").phone(1, 812, "1234500").phone(1, 813, "7");
    m_city.filial({.id = 2, .name = "Б", .streetId = 2});
    // With neither code nor number the card still gets an entry: the code falls back to 8812 and
    // nothing follows the brackets.
    m_city.main("insert into phone_sprav values(2, NULL, NULL, 7);");
    // A number is kept as a fraction and a digit count: 0.12345 with 7 gives the digits 12345 and
    // then two zeros, 1234500.
    m_city.main("insert into phone_sprav values(2, 812, 0.12345, 7);");

    EXPECT_EQ(load(1, 2).m_phones, (QStringList{"(8812)1234500", "(812)1234500", "(813)7"}));
    // At vip 0 the same three rows yield the first telephone alone.
    EXPECT_EQ(load(1, 0).m_phones, (QStringList{"(8812)1234500"}));
    EXPECT_EQ(load(2, 1).m_phones, (QStringList{"(8812)", "(812)1234500"}));
    EXPECT_EQ(
        load(1, 1).m_summary,
        QStringLiteral("А; Адрес: Садовая ул.; Телефон: (8812)1234500, (812)1234500, (813)7"));
}

// A directory that stores a telephone's length as two thousand million once
// held the card while it appended zeros; no number gets more than fifteen.
TEST_F(CardDataTest, DamagedTelephoneLengthPadsNoFurtherThanFifteenDigits) {
    m_city.filial({.id = 1, .name = "А", .streetId = 2});
    // The digits 31 are followed by thirteen zeros, which makes fifteen, however large the stored
    // length is.
    m_city.main("insert into phone_sprav values(1, 812, 0.31, 2147483647);");
    // A length below the number of digits, or one that is not a number, adds no zeros and cuts
    // nothing off: 31 stays 31.
    m_city.main("insert into phone_sprav values(1, 813, 0.31, -5);");
    m_city.main("insert into phone_sprav values(1, 814, 0.31, 'x');");
    EXPECT_EQ(load(1, 1).m_phones, (QStringList{"(812)310000000000000", "(813)31", "(814)31"}));
}

TEST_F(CardDataTest, DisplayNames) {
    // The stored name lacks its opening quote, and hasQuot says which to put in front: 1 a double
    // quote, 2 a single one, 0 none. A caret becomes an apostrophe, while an ampersand stays as it
    // is.
    const struct {
        QString stored;
        int hasQuot;
        QString shown;
    } cases[] = {
        {"Ромашка\"", 1, "\"Ромашка\""},
        {"Ромашка", 2, "'Ромашка"},
        {"Д^Артаньян", 0, "Д'Артаньян"},
        {"Джонсон & Джонсон", 0, "Джонсон & Джонсон"},
    };
    int id = 10;
    for (const auto& c : cases) {
        m_city.filial({.id = ++id, .name = c.stored, .streetId = 2, .hasQuot = c.hasQuot});
    }
    // Both loops count up from 10 over the same array, so the first case is filial 11 in each; a
    // change to one start must be made to the other.
    id = 10;
    for (const auto& c : cases)
        EXPECT_EQ(load(++id, 0).m_displayName, c.shown) << c.stored.toStdString();
}

TEST_F(CardDataTest, AddressLine) {
    m_city.filial(
        {.id = 1, .name = "А", .streetId = 2, .house = "5", .korpus = "2", .index = "190000"});
    m_city.filial(
        {.id = 2, .name = "Б", .streetId = 1, .house = "5", .office = "12", .index = "190000"});
    m_city.filial(
        {.id = 3, .name = "В", .streetId = 2, .house = "7", .korpus = "1", .office = "3"});
    EXPECT_EQ(load(1, 0).m_address, QStringLiteral("190000, Садовая ул., д.5, корп.2"));
    // Without a street name the whole line is dropped, though house, office and index are stored,
    // and the summary shrinks to the bare name.
    EXPECT_EQ(load(2, 0).m_address, QString());
    EXPECT_EQ(load(2, 0).m_summary, QStringLiteral("Б"));
    EXPECT_EQ(load(3, 0).m_address, QStringLiteral("Садовая ул., д.7, корп.1, кв.3"));
}

TEST_F(CardDataTest, OrganisationHoursMetroAndLinks) {
    m_city.filial({.id = 1,
                   .name = "А",
                   .streetId = 2,
                   .metroId = 3,
                   .workTime = " пн-пт 9-18 | 9-18 | 31",
                   .site = "www.a.ru",
                   .mail = "a@a.ru",
                   .notes = "своя",
                   .orgName = "ООО А",
                   .orgNotes = "о нас"});
    // Hours are the trimmed text before the first bar, so a text with no bar gives none. This
    // filial also has no organisation, for which its own name stands in.
    m_city.filial({.id = 2, .name = "Б", .streetId = 2, .workTime = "без разделителя"});
    const CCardData a = load(1, 1);
    EXPECT_EQ(a.m_hours, QStringLiteral("пн-пт 9-18"));
    EXPECT_EQ(a.m_orgName, QStringLiteral("ООО А"));
    EXPECT_EQ(a.m_orgNote, QStringLiteral("о нас"));
    EXPECT_EQ(a.m_metroLine, QStringLiteral(".   ст. м. Гостиный двор"));
    EXPECT_EQ(a.m_site, QStringLiteral("www.a.ru"));
    EXPECT_EQ(a.m_mail, QStringLiteral("a@a.ru"));
    EXPECT_EQ(a.m_note, QStringLiteral("своя"));
    const CCardData b = load(2, 1);
    EXPECT_EQ(b.m_hours, QString());
    EXPECT_EQ(b.m_orgName, QStringLiteral("Б"));
    EXPECT_EQ(b.m_metroLine, QString());
}

TEST_F(CardDataTest, RubricsBrandsAndKeywordsInNameOrder) {
    m_city.filial({.id = 1, .name = "А", .streetId = 2});
    // Rubric 3 has a name of blanks only and must not appear, which is why two rubrics are
    // expected below although the filial is in three.
    m_city.rubric(1, "Юристы").rubric(2, "Аптеки").rubric(3, "   ");
    m_city.inRubric(1, 1, 7).inRubric(2, 1, 3).inRubric(3, 1, 5);
    m_city.subrubric(11, 1, "Нотариусы").subrubric(12, 1, "Адвокаты").subrubric(13, 2, "Оптика");
    // Subrubrics stored with true are listed as brands and not under their rubric; their names get
    // the rubric's appended, as in "Бренд Б : Юристы".
    m_city.subrubric(14, 2, "Бренд Я", true).subrubric(15, 1, "Бренд Б", true);
    m_city.inSubrubric(11, 1).inSubrubric(12, 1).inSubrubric(13, 1).inSubrubric(14, 1);
    m_city.inSubrubric(15, 1);
    // Stored in the opposite of name order, so that a list left in id order would fail: "линзы",
    // id 22, must come first.
    m_city.keyword(21, "очки").keyword(22, "линзы");
    m_city.filialKeyword(1, 21).filialKeyword(1, 22);

    const CCardData d = load(1, 0);
    ASSERT_EQ(d.m_rubrics.size(), 2);
    EXPECT_EQ(d.m_rubrics[0].name, QStringLiteral("Аптеки"));
    EXPECT_EQ(d.m_rubrics[0].rating, 3);
    ASSERT_EQ(d.m_rubrics[0].subrubrics.size(), 1);
    EXPECT_EQ(d.m_rubrics[0].subrubrics[0].id, 13);
    EXPECT_EQ(d.m_rubrics[1].name, QStringLiteral("Юристы"));
    EXPECT_EQ(d.m_rubrics[1].rating, 7);
    ASSERT_EQ(d.m_rubrics[1].subrubrics.size(), 2);
    EXPECT_EQ(d.m_rubrics[1].subrubrics[0].name, QStringLiteral("Адвокаты"));
    ASSERT_EQ(d.m_brands.size(), 2);
    EXPECT_EQ(d.m_brands[0].name, QStringLiteral("Бренд Б : Юристы"));
    EXPECT_EQ(d.m_brands[1].id, 14);
    ASSERT_EQ(d.m_keywords.size(), 2);
    EXPECT_EQ(d.m_keywords[0].name, QStringLiteral("линзы"));
    EXPECT_EQ(d.m_keywords[0].id, 22);
}

TEST_F(CardDataTest, FavouriteFlag) {
    m_city.filial({.id = 1, .name = "А", .streetId = 2});
    m_city.filial({.id = 2, .name = "Б", .streetId = 2});
    // The first column names the filial. The 1 in the second must not make filial 1 a favourite.
    m_city.local("insert into mem_sprav values(2, 1, 0);");
    EXPECT_FALSE(load(1, 0).inFavourites());
    EXPECT_TRUE(load(2, 0).inFavourites());
}

TEST_F(CardDataTest, UnknownFilialLeavesEverythingEmpty) {
    const CCardData d = load(99, 1);
    EXPECT_TRUE(d.m_displayName.isEmpty());
    EXPECT_TRUE(d.m_address.isEmpty());
    EXPECT_TRUE(d.m_phones.isEmpty());
    EXPECT_TRUE(d.m_rubrics.isEmpty());
}

} // namespace
