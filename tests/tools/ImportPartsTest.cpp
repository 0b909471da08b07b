// The import's parts one by one: opening hours, street kinds, house
// numbers, telephones, the tag table, the building index, the address a
// place without one takes, the street list.

#include "BuildingIndex.h"
#include "CityAssembler.h"
#include "OpeningHours.h"
#include "OsmAddress.h"
#include "OsmPhones.h"
#include "OsmTagTable.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>

namespace {

// Converts to UTF-8 std::string, so that a QString result can be compared with the UTF-8 literals
// of the case tables and a failure prints readable text.
std::string s(const QString& q) {
    return q.toStdString();
}

} // namespace

// The expected value has three parts split by "|": the text for people, the opening and closing
// hour, and a mask of the open days with Monday as 1 and Sunday as 64. So Mo-Sa is 1+2+4+8+16+32 =
// 63, and "Fr-Mo" is 16+32+64+1 = 113.
TEST(OpeningHours, CommonFormsBecomeTheWorkTimeValue) {
    struct Case {
        const char* in;
        const char* out; // nullptr: not understood
    };
    // The hour pair is whole hours that cover the range: 09:30-18:30 becomes 9-19, the opening
    // rounded down and the closing up, and a lunch break is spanned, so 09:00-13:00,14:00-18:00
    // gives 9-18. A closing past midnight stays as written, 12-2. Open days are grouped in runs
    // from Monday to Sunday with the days off last, which is why Fr-Mo is told as "пн" and
    // "пт-вс". A later rule overrides an earlier one, as "Su off" does after Mo-Su. "Closed" is
    // understood and has the mask 0, unlike text that gives no value.
    const Case cases[] = {
        {"Mo-Fr 09:00-18:00; Sa 10:00-16:00",
         "пн-пт 09:00-18:00, сб 10:00-16:00, вс выходной|9-18|63"},
        {"24/7", "круглосуточно|0-24|127"},
        {"Mo-Su 00:00-24:00", "круглосуточно|0-24|127"},
        {"Mo-Su 10:00-22:00", "ежедневно 10:00-22:00|10-22|127"},
        {"10:00-22:00", "ежедневно 10:00-22:00|10-22|127"},
        {"Mo-Fr 09:00-13:00,14:00-18:00",
         "пн-пт 09:00-13:00 и 14:00-18:00, сб-вс выходной|9-18|31"},
        {"Mo-Fr 09:30-18:30", "пн-пт 09:30-18:30, сб-вс выходной|9-19|31"},
        {"Fr-Mo 12:00-02:00", "пн 12:00-02:00, пт-вс 12:00-02:00, вт-чт выходной|12-2|113"},
        {"Mo,We,Fr 10:00-14:00",
         "пн 10:00-14:00, ср 10:00-14:00, пт 10:00-14:00, вт, чт, сб-вс выходной|10-14|21"},
        {"Mo-Su 09:00-21:00; Su off", "пн-сб 09:00-21:00, вс выходной|9-21|63"},
        {"Mo-Fr 08:00-20:00; PH off", "пн-пт 08:00-20:00, сб-вс выходной|8-20|31"},
        {"off", "закрыто||0"},
        {"closed", "закрыто||0"},
        {"Mo-Fr 9:00-18:00", "пн-пт 09:00-18:00, сб-вс выходной|9-18|31"},
        {"по будням", nullptr},
        {"Jan-Mar Mo-Fr 09:00-18:00", nullptr},
        {"Mo-Fr sunrise-sunset", nullptr},
        {"Mo-Fr 09:00-18:00 \"по записи\"", nullptr},
        {"Xx 09:00-18:00", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // No date is passed here, so this table holds no form whose expected value depends on the
        // season; those are in the next test, which fixes the day.
        const std::optional<QString> w = COpeningHours::workTime(QString::fromUtf8(c.in));
        // A null expected text means the parser must give no value at all. Where a text is
        // expected, value_or puts "(none)" in place of a missing result, so the case fails with a
        // readable message and the loop goes on to the next one.
        if (c.out)
            EXPECT_EQ(s(w.value_or(QStringLiteral("(none)"))), c.out) << c.in;
        else
            EXPECT_FALSE(w.has_value()) << c.in << " gave " << s(w.value_or(QString()));
    }
}

// The forms mappers of Russian cities write, each with what the card shows.
TEST(OpeningHours, MappersFormsAreUnderstood) {
    // The day is fixed so that the seasonal rules give the same answer whenever the test runs: in
    // July "May-Sep" is in force and "Oct-Apr" is not.
    const QDate july(2026, 7, 15);
    struct Case {
        const char* in;
        const char* out; // nullptr: not understood
    };
    // A comma has two meanings, told apart by what follows it: before a day it starts a new rule
    // ("10:00-19:00, Sa"), before a time it adds a range to the same days ("13:00, 14:00"). Public
    // holidays leave the weekdays and the mask as they are. When the open days differ, the hour
    // pair need not cover them all: Mo-Th 08:00-20:00 with Fr,Sa 08:00-02:00 gives 8-20. A season
    // that leaves July without a rule gives no value, as do an open end ("10:00+") and week
    // numbers.
    const Case cases[] = {
        // a comma between rules, as a semicolon
        {"Mo-Fr 10:00-19:00, Sa 11:00-17:00",
         "пн-пт 10:00-19:00, сб 11:00-17:00, вс выходной|10-19|63"},
        {"Mo-Fr 09:00-18:00, Sa-Su off", "пн-пт 09:00-18:00, сб-вс выходной|9-18|31"},
        // several ranges a day, with blanks after the comma
        {"Mo-Fr 09:00-13:00, 14:00-18:00",
         "пн-пт 09:00-13:00 и 14:00-18:00, сб-вс выходной|9-18|31"},
        {"Mo-Su 10:00-22:00; PH 11:00-18:00", "ежедневно 10:00-22:00|10-22|127"},
        {"Mo-Fr,PH 10:00-18:00", "пн-пт 10:00-18:00, сб-вс выходной|10-18|31"},
        {"PH off; Mo-Sa 10:00-20:00", "пн-сб 10:00-20:00, вс выходной|10-20|63"},
        {"Mo-Su 24/7", "круглосуточно|0-24|127"},
        {"Mo-Th 08:00-20:00; Fr,Sa 08:00-02:00; Su off",
         "пн-чт 08:00-20:00, пт-сб 08:00-02:00, вс выходной|8-20|63"},
        {"Mo-Fr: 09:00-18:00", "пн-пт 09:00-18:00, сб-вс выходной|9-18|31"},
        {"Пн-Пт 09:00-18:00", "пн-пт 09:00-18:00, сб-вс выходной|9-18|31"},
        {"Mo-Fr 09:00\u201318:00", "пн-пт 09:00-18:00, сб-вс выходной|9-18|31"},
        // seasons: the rule of the month the import runs in
        {"May-Sep Mo-Su 10:00-22:00; Oct-Apr Mo-Su 10:00-18:00", "ежедневно 10:00-22:00|10-22|127"},
        {"Jan-Dec Mo-Fr 09:00-18:00", "пн-пт 09:00-18:00, сб-вс выходной|9-18|31"},
        {"Oct-Apr Mo-Su 10:00-18:00", nullptr},
        {"Mo-Fr 10:00+", nullptr},
        {"week 1-53 Mo-Fr 09:00-18:00", nullptr},
    };
    for (const Case& c : cases) {
        // The second argument is the day against which month ranges are judged; the weekdays in
        // the result still come from the rule and not from this date.
        const std::optional<QString> w = COpeningHours::workTime(QString::fromUtf8(c.in), july);
        if (c.out)
            EXPECT_EQ(s(w.value_or(QStringLiteral("(none)"))), c.out) << c.in;
        else
            EXPECT_FALSE(w.has_value()) << c.in << " gave " << s(w.value_or(QString()));
    }
}

TEST(OsmAddress, StreetKindWordsAreSplitOff) {
    struct Case {
        const char* in;
        const char* name;
        const char* kind;
    };
    // The kind word is found at either end of the name, in full or shortened, in either case and
    // with doubled blanks, and comes out in its short form. The rest of the name is kept as it is:
    // "набережная реки Мойки" gives "реки Мойки" with "наб.". With no kind word the kind is empty,
    // and a name that is nothing but a kind word ("Улица") stays the name, so the name does not
    // end up empty.
    const Case cases[] = {
        {"Невский проспект", "Невский", "пр."},
        {"проспект Просвещения", "Просвещения", "пр."},
        {"улица Ленина", "Ленина", "ул."},
        {"ул. Ленина", "Ленина", "ул."},
        {"Сенной переулок", "Сенной", "пер."},
        {"набережная реки Мойки", "реки Мойки", "наб."},
        {"Московское шоссе", "Московское", "ш."},
        {"Конногвардейский бульвар", "Конногвардейский", "бул."},
        {"Сенная площадь", "Сенная", "пл."},
        {"Кадетская линия", "Кадетская", "линия"},
        {"Улица  Марата", "Марата", "ул."},
        {"Садовая", "Садовая", ""},
        {"Улица", "Улица", ""},
    };
    for (const Case& c : cases) {
        // The two halves are checked first, then the joined form built from the same input. The
        // joined form has no trailing blank when the kind is empty: "Садовая" stays "Садовая",
        // while "ул. Ленина" becomes "Ленина ул.".
        const COsmAddress::Street st = COsmAddress::splitStreet(QString::fromUtf8(c.in));
        EXPECT_EQ(s(st.name), c.name) << c.in;
        EXPECT_EQ(s(st.kind), c.kind) << c.in;
        // The map writes every street as the card does: name, then kind.
        EXPECT_EQ(s(COsmAddress::cardForm(QString::fromUtf8(c.in))),
                  std::string(c.name) + (*c.kind ? std::string(" ") + c.kind : std::string()))
            << c.in;
    }
}

TEST(OsmAddress, HouseNumbersSplitIntoHouseAndKorpus) {
    struct Case {
        const char* in;
        const char* house;
        const char* korpus;
    };
    // What follows к, корп., корпус, стр. or лит. goes to the korpus, with or without a blank
    // before the mark. A letter right after the number belongs to the house and is made upper
    // case, so "12 А" and "12а" are both "12А", and "12Ак1" is house "12А" with korpus "1". A
    // slash does not split, but a korpus after it does: "5/2 к1" is "5/2" and "1". Text of no
    // known form, such as "участок 5", is passed on whole as the house.
    const Case cases[] = {
        {"12", "12", ""},
        {"12к2", "12", "2"},
        {"12 к2", "12", "2"},
        {"12 корп. 2", "12", "2"},
        {"12 корпус 2", "12", "2"},
        // A corner house's two numbers are one house.
        {"12/3", "12/3", ""},
        {"5/2", "5/2", ""},
        {"5/2а", "5/2А", ""},
        {"5/2 к1", "5/2", "1"},
        {"12А", "12А", ""},
        {"12а", "12А", ""},
        {"12 А", "12А", ""},
        {"12Ак1", "12А", "1"},
        {"12 стр. 1", "12", "1"},
        {"12 лит. Б", "12", "Б"},
        {"участок 5", "участок 5", ""},
    };
    for (const Case& c : cases) {
        const COsmAddress::House h = COsmAddress::splitHouse(QString::fromUtf8(c.in));
        EXPECT_EQ(s(h.house), c.house) << c.in;
        EXPECT_EQ(s(h.korpus), c.korpus) << c.in;
    }
}

TEST(OsmPhones, NumbersSplitIntoCodeAndDigits) {
    struct Case {
        const char* in;
        const char* out; // code:digits, joined by " "
    };
    // Numbers are separated by ";" or ",", and the same number written with +7 and with 8 is
    // listed once. An extension after "доб." is dropped. A code in brackets is taken as written,
    // which keeps the five-digit 81378 whole. Seven digits alone have an empty code, hence
    // ":1234567", and text with too few digits gives no phone.
    const Case cases[] = {
        {"+7 812 123-45-67", "812:1234567"},
        {"8 (812) 1234567", "812:1234567"},
        {"+7 (81378) 2-12-34", "81378:21234"},
        {"+7 911 765-43-21", "911:7654321"},
        {"8-800-100-00-00", "800:1000000"},
        {"123-45-67", ":1234567"},
        {"+7 812 123-45-67; +7 911 765-43-21", "812:1234567 911:7654321"},
        {"+7 812 123-45-67, 8 812 123-45-67", "812:1234567"},
        {"+7 812 123-45-67 доб. 123", "812:1234567"},
        {"+375 17 123-45-67", "17:1234567"},
        {"12", ""},
        {"не указан", ""},
    };
    for (const Case& c : cases) {
        // The phones found are joined into one string, so a single comparison checks their count,
        // order and content; an empty list joins to "", which is what "12" and "не указан" expect.
        QStringList got;
        for (const COsmPhones::Phone& p : COsmPhones::parse(QString::fromUtf8(c.in)))
            got << p.code + QLatin1Char(':') + p.digits;
        EXPECT_EQ(s(got.join(QLatin1Char(' '))), c.out) << c.in;
    }
}

TEST(OsmPhones, NumbersKeepTheirCountry) {
    struct Case {
        const char* in;
        const char* out; // country:code:digits
    };
    // A leading 8, or a 7 without a plus, is read as country 7 when ten digits follow it. Without
    // either the country stays empty, even when the code is known: "(343) 355-12-34" gives
    // ":343:3551234". Without brackets the last seven digits are the number and the rest before
    // them the code: +44 20 7946 0000 leaves 2079460000, which splits into 207 and 9460000,
    // although the blanks stand elsewhere.
    const Case cases[] = {
        {"+7 343 210-00-00", "7:343:2100000"},
        {"8 (343) 355-12-34", "7:343:3551234"},
        {"8 343 355 12 34", "7:343:3551234"},
        {"7 343 355 12 34", "7:343:3551234"},
        {"355-12-34", "::3551234"},
        {"(343) 355-12-34", ":343:3551234"},
        {"+1 (510) 625-0149", "1:510:6250149"},
        {"+1 510 444 1234", "1:510:4441234"},
        {"+44 20 7946 0000", "44:207:9460000"},
        {"+49 30 1234567", "49:30:1234567"},
        {"+375 (17) 123-45-67", "375:17:1234567"},
        {"+380 44 123 4567", "380:44:1234567"},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const COsmPhones::Phone& p : COsmPhones::parse(QString::fromUtf8(c.in)))
            got << p.country + QLatin1Char(':') + p.code + QLatin1Char(':') + p.digits;
        EXPECT_EQ(s(got.join(QLatin1Char(' '))), c.out) << c.in;
    }
}

TEST(OsmTagTable, CoversTheCommonTagsInRussian) {
    // Both sets drop duplicates, so their sizes count distinct rubrics and distinct key=value
    // pairs, to be held against the number of rows below.
    QSet<QString> rubrics;
    QSet<QString> tags;
    for (const COsmTagTable::Rubric& r : COsmTagTable::rubrics()) {
        rubrics.insert(QString::fromUtf8(r.rubric));
        tags.insert(QLatin1String(r.key) + QLatin1Char('=') + QLatin1String(r.value));
        // The list of keys must name the key of each row; a row added with a new key has to show
        // up in keys() as well.
        EXPECT_TRUE(COsmTagTable::keys().contains(QLatin1String(r.key))) << r.key;
        // In Qt a null string equals an empty one, so this comparison fails for a sub-rubric that
        // is missing, empty or made of blanks.
        EXPECT_NE(QString::fromUtf8(r.subrubric).trimmed(), QString()) << r.value;
    }
    // These are lower bounds and not exact counts, so rows can be added to the table without
    // touching the test.
    EXPECT_GE(tags.size(), 60);
    EXPECT_GE(rubrics.size(), 25);
    // A pair that stands in two rows is counted once in the set, which makes the set smaller than
    // the table and fails here.
    EXPECT_EQ(tags.size(), static_cast<qsizetype>(COsmTagTable::rubrics().size()))
        << "a tag is in the table twice";
    const COsmTagTable::Rubric* r =
        COsmTagTable::find(QStringLiteral("shop"), QStringLiteral("supermarket"));
    // An ASSERT and not an EXPECT: the lines after it read through the pointer, so the test has to
    // stop here when the row is not found.
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->rubric, "Продукты питания");
    EXPECT_STREQ(r->subrubric, "Супермаркеты");
    EXPECT_EQ(COsmTagTable::find(QStringLiteral("amenity"), QStringLiteral("bench")), nullptr);

    // Turns a map of tags into the lookup function that keywords() takes. The inner lambda holds
    // its own copy of the map, since the argument is a temporary that the lookup should not depend
    // on. A tag that is absent reads as an empty string.
    const auto tagsOf = [](const std::map<std::string, QString>& m) {
        return [m](const char* key) { return m.count(key) ? m.at(key) : QString(); };
    };
    // The cuisine is split at ";" and trimmed. "pizza" and "coffee_shop" have Russian words;
    // "tapas_bar" has none and is kept as tagged, with the underscore turned into a blank.
    // "delivery=yes" adds its word after the cuisine, while "takeaway=no" adds nothing.
    EXPECT_EQ(
        COsmTagTable::keywords(tagsOf({{"cuisine", QStringLiteral("pizza; coffee_shop;tapas_bar")},
                                       {"delivery", QStringLiteral("yes")},
                                       {"takeaway", QStringLiteral("no")}})),
        QStringList({QStringLiteral("пицца"), QStringLiteral("кофейня"),
                     QStringLiteral("tapas bar"), QStringLiteral("доставка")}));
}

// Outlines from a house to one drawn round half the earth: each is filed in
// at most four cells and found from any point of its bounds, and only there.
TEST(BuildingIndex, AnyOutlineTakesAFewCellsAndIsFoundInsideItsBounds) {
    struct Case {
        const char* what;
        double minLat, minLon, maxLat, maxLon;
        double inLat, inLon;   // inside the bounds
        double outLat, outLon; // far outside them
    };
    // The sizes run from some twenty metres to the whole earth, because a small house and a huge
    // outline strain the index in opposite ways. Two of the houses lie across whole degrees or
    // across zero, where a point on one side has to find an outline that begins on the other side,
    // and where negative coordinates must round the same way as positive ones.
    const Case cases[] = {
        {"house", 59.9300, 30.3600, 59.9302, 30.3603, 59.9301, 30.3601, 59.9400, 30.3601},
        {"house on a cell's edge", 59.9999, 30.9999, 60.0001, 31.0001, 60.0001, 30.9999, 59.99,
         31.0},
        {"house west and south of zero", -0.0001, -0.0001, 0.0001, 0.0001, -0.0001, 0.0001, 0.01,
         0.0},
        {"a country's worth", 51.9302, 15.3603, 59.9302, 30.3603, 55.0, 20.0, 40.0, 20.0},
        {"the whole earth", -90, -180, 90, 180, -89.9, 179.9, 91, 0},
    };
    for (const Case& c : cases) {
        CBuildingIndex index;
        // The arguments go corner by corner: smallest latitude and longitude, then largest
        // latitude and longitude. The 7 is an arbitrary id that near() has to hand back.
        index.add(7, c.minLat, c.minLon, c.maxLat, c.maxLon);
        // The limit holds whatever the size of the outline. With fixed cells of even one degree,
        // the last case would need 360 × 180 = 64,800 entries for a single building.
        EXPECT_LE(index.entries(), 4U) << c.what;
        // Two opposite corners are tried along with a point inside, so the bounds themselves count
        // as inside. The result must be exactly {7}: an outline filed in several cells may not be
        // returned twice.
        for (const auto& [lat, lon] : {std::pair{c.minLat, c.minLon}, std::pair{c.maxLat, c.maxLon},
                                       std::pair{c.inLat, c.inLon}})
            EXPECT_EQ(index.near(lat, lon), std::vector<int>{7})
                << c.what << " " << lat << "," << lon;
        // The whole earth has no point outside it, so its row holds the impossible latitude 91,
        // and this condition skips the check for that row.
        if (c.outLat <= 90) {
            EXPECT_TRUE(index.near(c.outLat, c.outLon).empty()) << c.what;
        }
    }
}

// An outline drawn round most of the earth (a mapper's slip, or a hostile
// extract) gives its address to what lies inside it, and a house inside it
// still gives its own to what stands in the house.
TEST(CityAssembler, AnOutlineOverTheEarthIsAssembledLikeAHouse) {
    // Builds a closed rectangle as (latitude, longitude) pairs, with the first corner repeated at
    // the end.
    auto ring = [](double lat0, double lon0, double lat1, double lon1) {
        return std::vector<std::pair<double, double>>{
            {lat0, lon0}, {lat1, lon0}, {lat1, lon1}, {lat0, lon1}, {lat0, lon0}};
    };
    OsmExtract extract;
    // The bounds are given by hand and must agree with the ring. Here both latitudes come first
    // and then both longitudes, unlike the corner-by-corner order of CBuildingIndex::add; swapping
    // the two orders would still compile, as all four are numbers.
    OsmBuilding house{ring(59.9300, 30.3600, 59.9302, 30.3603),
                      59.9300,
                      59.9302,
                      30.3600,
                      30.3603,
                      QStringLiteral("Невский проспект"),
                      QStringLiteral("5"),
                      {},
                      {}};
    OsmBuilding earth{ring(-80, -170, 80, 170), -80, 80, -170, 170, QStringLiteral("улица Ленина"),
                      QStringLiteral("1"),      {},  {}};
    extract.buildings = {house, earth};
    auto pharmacy = [](std::int64_t id, double lat, double lon, const char* name) {
        return OsmObject{'n', id, lat, lon, {{"amenity", "pharmacy"}, {"name", name}}};
    };
    // The first pharmacy lies inside both outlines and must take the address of the house, the
    // tighter of the two. The second, at 10° N 10° E, lies inside the huge outline alone.
    extract.objects = {pharmacy(1, 59.93011, 30.36015, "Аптека в доме"),
                       pharmacy(2, 10.0, 10.0, "Аптека в поле")};

    CCityAssembler assembler(extract, {});
    const DirCity city = assembler.build();
    // Both places count as addressed by a building around them. The summary is read after build(),
    // which is what assigns the addresses.
    EXPECT_EQ(assembler.summary().addressFromBuilding, 2);
    // A filial holds the id of its street and not its name, so the street is looked up in the
    // city's list to get a readable address. The names of the places differ, so they can serve as
    // keys.
    QMap<QString, QString> addressOf;
    for (const DirFilial& f : city.filials)
        for (const DirStreet& st : city.streets)
            if (st.id == f.streetId)
                addressOf[f.name] = st.name + QLatin1Char(' ') + f.house;
    EXPECT_EQ(s(addressOf.value(QStringLiteral("Аптека в доме"))), "Невский 5");
    EXPECT_EQ(s(addressOf.value(QStringLiteral("Аптека в поле"))), "Ленина 1");
}

// A leading quote or apostrophe of a mapped name is left out of the stored
// name and kept as has_quot; any other apostrophe is stored as "^".
TEST(CityAssembler, ALeadingMarkOfTheNameBecomesHasQuot) {
    struct Case {
        const char* name;
        const char* stored;
        HasQuot hasQuot;
    };
    // Just the leading mark is taken off; the closing one stays in the stored name, as the quote
    // itself or as "^" for an apostrophe. So "'Кей'" is stored as "Кей^" with Apostrophe, while
    // "О'Кей" has its mark inside and gets None. A name that is a lone apostrophe is not stripped,
    // as nothing would be left of it: it is stored as "^".
    const Case cases[] = {
        {"\"Ромашка\"", "Ромашка\"", HasQuot::Quote},
        {"'Кей'", "Кей^", HasQuot::Apostrophe},
        {"О'Кей", "О^Кей", HasQuot::None},
        {"Ромашка", "Ромашка", HasQuot::None},
        {"'", "^", HasQuot::None},
    };
    OsmExtract extract;
    std::int64_t id = 0;
    for (const Case& c : cases) {
        // Each place gets its own id and a point 0.001° of latitude, about 111 m, north of the one
        // before, so the five are separate places.
        ++id;
        extract.objects.push_back(OsmObject{'n',
                                            id,
                                            59.93 + 0.001 * static_cast<double>(id),
                                            30.36,
                                            {{"amenity", "pharmacy"}, {"name", c.name}}});
    }
    CCityAssembler assembler(extract, {});
    const DirCity city = assembler.build();
    // Keyed by the stored name, because the original spelling is no longer what the filial holds.
    // The second loop then looks the cases up by name, so the order in which the city lists its
    // filials does not matter.
    QMap<QString, HasQuot> stored;
    for (const DirFilial& f : city.filials)
        stored.insert(f.name, f.hasQuot);
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.stored);
        // QMap::value gives a default value for a missing key, which could be mistaken for a real
        // HasQuot. The name is therefore checked first, and the test stops if it is absent.
        ASSERT_TRUE(stored.contains(name)) << c.name;
        EXPECT_EQ(stored.value(name), c.hasQuot) << c.name;
    }
}

// The directory names the town its places name most often (or the one asked
// for) and is dated by its newest edit; an extract without times, or with one
// still to come, is dated by the day of its import.
TEST(CityAssembler, TheCityIsTheTownMostNamedAndTheDateTheNewestEdit) {
    // Taken in UTC, the same clock by which the expected date of the fixed time below is worked
    // out.
    const QString today = QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
    const std::int64_t nov30 = 1796040000; // 2026-11-30 12:00 UTC
    struct Case {
        const char* label;
        std::int64_t newest;
        const char* asked;
        QString city;
        QString date;
    };
    // A newest edit of 0 stands for an extract without times. The future case adds a hundred
    // years; the LL matters there, since 100 × 365 × 86400 = 3,153,600,000 does not fit in a
    // 32-bit int. In the last row the town asked for wins, although the places name Oakland more
    // often.
    const Case cases[] = {
        {"dated", nov30, "", QStringLiteral("Oakland"), QStringLiteral("2026-11-30")},
        {"no times", 0, "", QStringLiteral("Oakland"), today},
        {"from the future", nov30 + 100LL * 365 * 86400, "", QStringLiteral("Oakland"), today},
        {"asked", nov30, "Emeryville", QStringLiteral("Emeryville"), QStringLiteral("2026-11-30")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        OsmExtract extract;
        // Oakland is named twice, Emeryville once, and the fourth place names no town, so the vote
        // is 2 to 1 and a place without a town does not sway it.
        const char* towns[] = {"Oakland", "Emeryville", "Oakland", ""};
        std::int64_t id = 0;
        for (const char* town : towns) {
            ++id;
            std::vector<std::pair<std::string, std::string>> tags = {
                {"amenity", "pharmacy"}, {"name", "Pharmacy " + std::to_string(id)}};
            // An empty town means that the tag is left out altogether, not that it is present with
            // an empty value.
            if (*town)
                tags.emplace_back("addr:city", town);
            extract.objects.push_back(
                OsmObject{'n', id, 37.80 + 0.001 * static_cast<double>(id), -122.27, tags});
        }
        extract.newestEdit = c.newest;
        CCityAssembler::Options options;
        // An empty string here is the same as not asking for a town, which leaves the choice to
        // the places.
        options.city = QString::fromUtf8(c.asked);
        CCityAssembler assembler(extract, options);
        const DirCity city = assembler.build();
        EXPECT_EQ(city.cityName, c.city);
        EXPECT_EQ(city.dataDate, c.date);
    }
}

// Which rubric the tags of an object give: the places a city directory
// lists, the first key with a line of the table before any key's general
// line, and nothing for what is no place.
TEST(OsmTagTable, TagsGiveTheirRubric) {
    struct Case {
        std::map<std::string, QString> tags;
        const char* rubric; // nullptr: none
        const char* subrubric;
    };
    // The rows with two keys show the order of the search: "shop=fishing" has no line of its own,
    // so it would fall to "Прочие магазины", but the exact line for the playground is preferred
    // although its key comes later. Alone, the same shop does get the general line. "vacant" and
    // "no" are shut out of the general line of shops, and a key without a general line, such as
    // "railway", gives nothing for an unlisted value.
    const Case cases[] = {
        {{{"amenity", "school"}}, "Образование", "Школы"},
        {{{"amenity", "kindergarten"}}, "Образование", "Детские сады"},
        {{{"amenity", "library"}}, "Библиотеки", "Библиотеки"},
        {{{"leisure", "park"}}, "Парки и скверы", "Парки"},
        {{{"leisure", "playground"}}, "Парки и скверы", "Детские площадки"},
        {{{"tourism", "artwork"}, {"artwork_type", "mural"}},
         "Достопримечательности",
         "Произведения искусства"},
        {{{"historic", "memorial"}}, "Достопримечательности", "Памятники"},
        {{{"amenity", "parking"}}, "Автомобили", "Стоянки и парковки"},
        {{{"railway", "station"}, {"station", "subway"}}, "Транспорт", "Вокзалы и станции"},
        {{{"public_transport", "station"}}, "Транспорт", "Вокзалы и станции"},
        {{{"amenity", "bus_station"}}, "Транспорт", "Автовокзалы"},
        {{{"amenity", "place_of_worship"}, {"religion", "christian"}}, "Религия", "Храмы"},
        // several values: the first
        {{{"amenity", "school;kindergarten"}}, "Образование", "Школы"},
        // any shop, office, craft or health service, under its kind
        {{{"shop", "fishing"}}, "Магазины", "Прочие магазины"},
        {{{"shop", "yes"}}, "Магазины", "Прочие магазины"},
        {{{"office", "surveyor"}}, "Деловые услуги", "Офисы"},
        {{{"craft", "blacksmith"}}, "Бытовые услуги", "Мастерские"},
        {{{"healthcare", "audiologist"}}, "Медицинские учреждения", "Медицинские услуги"},
        // a line of a later key before a general line of an earlier one
        {{{"shop", "fishing"}, {"leisure", "playground"}}, "Парки и скверы", "Детские площадки"},
        {{{"amenity", "bench"}, {"leisure", "park"}}, "Парки и скверы", "Парки"},
        // no place
        {{{"shop", "vacant"}}, nullptr, nullptr},
        {{{"shop", "no"}}, nullptr, nullptr},
        {{{"amenity", "bench"}}, nullptr, nullptr},
        {{{"railway", "rail"}}, nullptr, nullptr},
        {{{"historic", "wayside_cross"}}, nullptr, nullptr},
        {{{"highway", "bus_stop"}}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Stands in for the tags of an object: a key that is absent reads as an empty string. It
        // refers to the current case and is used within the same turn of the loop.
        const auto lookup = [&c](const char* key) {
            return c.tags.count(key) ? c.tags.at(key) : QString();
        };
        QString what;
        for (const auto& [k, v] : c.tags)
            what += QString::fromStdString(k) + QLatin1Char('=') + v + QLatin1Char(' ');
        const COsmTagTable::Rubric* r = COsmTagTable::rubricOf(lookup);
        // For a row that is no place the check ends here, as there is no rubric to read; going on
        // would use a null pointer.
        if (!c.rubric) {
            EXPECT_EQ(r, nullptr) << s(what);
            continue;
        }
        ASSERT_NE(r, nullptr) << s(what);
        // Compares the characters and not the pointers; both sides are UTF-8 literals from
        // different places.
        EXPECT_STREQ(r->rubric, c.rubric) << s(what);
        EXPECT_STREQ(r->subrubric, c.subrubric) << s(what);
    }
}

// Keywords from the faith, the brand and the operator, besides the kitchen
// and the sport; a brand that is also the operator once.
TEST(OsmTagTable, FaithBrandAndOperatorAreKeywords) {
    // The operator holds two names, the first equal to the brand and the second with a doubled
    // blank, to try the splitting, the removal of duplicates and the tidying of blanks together.
    const std::map<std::string, QString> tags = {
        {"religion", QStringLiteral("christian")},
        {"denomination", QStringLiteral("russian_orthodox")},
        {"brand", QStringLiteral("Сбербанк")},
        {"operator", QStringLiteral("Сбербанк; ПАО  Сбербанк")},
        {"sport", QStringLiteral("swimming")}};
    // The order of the list is part of what is checked: sport, religion, denomination, brand,
    // operator. It comes from keywords() and not from the map, which would sort "brand" first.
    // "Сбербанк" appears once, and "ПАО  Сбербанк" comes out with a single blank.
    EXPECT_EQ(COsmTagTable::keywords(
                  [&](const char* key) { return tags.count(key) ? tags.at(key) : QString(); }),
              QStringList({"плавание", "христианство", "православие", "Сбербанк", "ПАО Сбербанк"}));
}

// Where a place without an address of its own takes one from: the building
// around it, the nearest addressed building or entrance within 50 m, else
// the nearest named street without a house; and nowhere past a kilometre.
TEST(CityAssembler, APlaceWithoutAnAddressTakesTheNearestOne) {
    // Metres as degrees near 59.93 N.
    constexpr double kLatM = 1 / 111320.0;
    // A degree of longitude shrinks with the cosine of the latitude: at 59.93° it is about 0.501 ×
    // 111,320 = 55,800 m. Without this factor the distances east would be about half of what the
    // cases say.
    const double lonM = 1 / (111320.0 * std::cos(59.93 * M_PI / 180));
    const double lat0 = 59.93;
    const double lon0 = 30.36;
    // Turns metres north and east of the origin into a (latitude, longitude) pair, so the cases
    // below can be read as a plan in metres.
    const auto at = [&](double northM, double eastM) {
        return std::pair{lat0 + northM * kLatM, lon0 + eastM * lonM};
    };
    OsmExtract extract;
    // A house 20 m square with its south-west corner at the origin.
    std::vector<std::pair<double, double>> ring = {at(0, 0), at(0, 20), at(20, 20), at(20, 0),
                                                   at(0, 0)};
    // ring[0] is the south-west corner and ring[2] the north-east one, so the two give the bounds.
    // Changing the order of the ring's points would break this.
    extract.buildings.push_back({ring,
                                 ring[0].first,
                                 ring[2].first,
                                 ring[0].second,
                                 ring[2].second,
                                 QStringLiteral("Садовая улица"),
                                 QStringLiteral("5"),
                                 QStringLiteral("190000"),
                                 {}});
    // An entrance 300 m east, and a street 400 m north running east.
    extract.buildings.push_back({{at(0, 300)},
                                 at(0, 300).first,
                                 at(0, 300).first,
                                 at(0, 300).second,
                                 at(0, 300).second,
                                 QStringLiteral("Гороховая улица"),
                                 QStringLiteral("7"),
                                 {},
                                 {}});
    // A street is a name and a line of points. This one has points at its two ends alone, so the
    // distance has to be measured to the line between them: "У проспекта" is 50 m from the line
    // but more than 300 m from either end.
    extract.streets.push_back({QStringLiteral("проспект Мира"), {at(400, -500), at(400, 900)}});
    // And a street 800 m east running north.
    extract.streets.push_back({QStringLiteral("улица Чехова"), {at(-800, 800), at(1000, 800)}});
    struct Case {
        const char* name;
        double northM, eastM;
        const char* address; // street id's name and house
    };
    // "У дома" is 60 - 20 = 40 m from the wall and "У входа" 30 m from the entrance, both within
    // 50 m. "Дальше 50 м" is 70 m from the wall and falls to the streets: 390 m to Мира against
    // 710 m to Чехова. "У Чехова" is 100 m from its street. "В поле" is √(700² + 800²) ≈ 1063 m
    // from the nearest end of Чехова, past the kilometre. A street without a house leaves the
    // blank at the end of the expected text.
    const Case cases[] = {
        {"Своя", 10, 10, "Ленина 1"},       {"В доме", 10, 10, "Садовая 5"},
        {"У дома", 10, 60, "Садовая 5"},    {"У входа", 30, 300, "Гороховая 7"},
        {"Дальше 50 м", 10, 90, "Мира "},   {"У проспекта", 350, 600, "Мира "},
        {"У Чехова", -300, 700, "Чехова "}, {"В поле", -1500, 0, " "},
    };
    std::int64_t id = 0;
    for (const Case& c : cases) {
        OsmObject o{'n',
                    ++id,
                    at(c.northM, c.eastM).first,
                    at(c.northM, c.eastM).second,
                    {{"amenity", "pharmacy"}, {"name", c.name}}};
        // The first row alone gets address tags of its own. It stands on the same spot as the
        // second, inside the house, so the pair shows that an own address goes before that of the
        // building. The row has to stay first in the table for this.
        if (id == 1) {
            o.tags.emplace_back("addr:street", "улица Ленина");
            o.tags.emplace_back("addr:housenumber", "1");
        }
        extract.objects.push_back(std::move(o));
    }
    CCityAssembler assembler(extract, {});
    const DirCity city = assembler.build();
    // A reference to the assembler's own summary, taken once build() has filled it.
    const CCityAssembler::Summary& sum = assembler.summary();
    // The five counts add up to the eight cases, 1+1+2+3+1, so each place is counted under one
    // source.
    EXPECT_EQ(sum.addressOwn, 1);
    EXPECT_EQ(sum.addressFromBuilding, 1);
    EXPECT_EQ(sum.addressNearby, 2);
    EXPECT_EQ(sum.addressNearStreet, 3);
    EXPECT_EQ(sum.addressNone, 1);
    // The address is found through the street's id. For "В поле" the expected " " is an empty
    // name, a blank and an empty house: a place without an address still refers to a street entry,
    // one with an empty name. If no street had its id, the lookup would give "" and the case would
    // fail.
    QMap<QString, QString> addressOf;
    for (const DirFilial& f : city.filials)
        for (const DirStreet& st : city.streets)
            if (st.id == f.streetId)
                addressOf[f.name] = st.name + QLatin1Char(' ') + f.house;
    for (const Case& c : cases)
        EXPECT_EQ(s(addressOf.value(QString::fromUtf8(c.name))), c.address) << c.name;
    // The house's postcode comes with its address.
    for (const DirFilial& f : city.filials) {
        // "У дома" stands outside the building and takes the address by nearness, so the postcode
        // has to be carried over on that path too.
        if (f.name == QStringLiteral("У дома")) {
            EXPECT_EQ(s(f.postIndex), "190000");
        }
    }
}

// Every named street is a street of the directory, with a business or not,
// and a --bbox keeps those with a point inside it.
TEST(CityAssembler, EveryNamedStreetIsAStreet) {
    OsmExtract extract;
    extract.objects.push_back(OsmObject{'n',
                                        1,
                                        59.93,
                                        30.36,
                                        {{"amenity", "pharmacy"},
                                         {"name", "Аптека"},
                                         {"addr:street", "Садовая улица"},
                                         {"addr:housenumber", "1"}}});
    // "Садовая улица" is also the street of the pharmacy's address and must still appear once in
    // the result. "Far Street" is far from the other data and has no known kind word, so its kind
    // is empty.
    extract.streets = {{QStringLiteral("Садовая улица"), {{59.93, 30.35}, {59.93, 30.37}}},
                       {QStringLiteral("улица Ленина"), {{59.94, 30.35}, {59.94, 30.37}}},
                       {QStringLiteral("Кадетская линия"), {{59.95, 30.35}, {59.96, 30.35}}},
                       {QStringLiteral("Far Street"), {{50.0, 10.0}, {50.1, 10.0}}}};
    // Lists the streets as "name|kind" for comparison, with the kind's text looked up by its id.
    // The entry with an empty name is left out, as it is no real street. Sorting makes the result
    // independent of the order of assembly; Latin letters sort before Cyrillic ones.
    const auto streetsOf = [](const DirCity& city) {
        QStringList out;
        for (const DirStreet& st : city.streets)
            if (!st.name.isEmpty())
                out << st.name + QLatin1Char('|') + city.streetKinds.value(st.kind);
        out.sort();
        return out;
    };
    CCityAssembler all(extract, {});
    EXPECT_EQ(streetsOf(all.build()),
              QStringList({"Far Street|", "Кадетская|линия", "Ленина|ул.", "Садовая|ул."}));
    CCityAssembler::Options cut;
    // The order is west, south, east, north, so longitude comes first, unlike the points of the
    // streets. The northern edge of 59.945 lets in Ленина at 59.94 and cuts off Кадетская, which
    // starts at 59.95.
    cut.bbox = std::array<double, 4>{30.3, 59.9, 30.4, 59.945};
    CCityAssembler inBox(extract, cut);
    EXPECT_EQ(streetsOf(inBox.build()), QStringList({"Ленина|ул.", "Садовая|ул."}));
    // --city: a kilometre round the city's filials; Ленина is 1.1 km north.
    CCityAssembler::Options town;
    // The single pharmacy has no town tag and still counts as a filial of the town asked for. A
    // kilometre is 1000 / 111320 ≈ 0.00898°, so the box ends near 59.93898, just short of Ленина
    // at 59.94.
    town.city = QStringLiteral("Санкт-Петербург");
    CCityAssembler inTown(extract, town);
    EXPECT_EQ(streetsOf(inTown.build()), QStringList({"Садовая|ул."}));
    // The box is read after build(), since it is drawn round the filials. It has the same order as
    // the bbox option: [1] is the south edge and [3] the north edge.
    const std::optional<std::array<double, 4>> box = inTown.mapBox();
    ASSERT_TRUE(box.has_value());
    // The tolerance of 1e-6° is about 0.1 m, enough for rounding but not for a different radius.
    EXPECT_NEAR((*box)[3] - 59.93, 1000 / 111320.0, 1e-6);
    EXPECT_NEAR(59.93 - (*box)[1], 1000 / 111320.0, 1e-6);
    // With neither a box nor a town asked for, the map is not cut, and this shows as no value
    // rather than as a box round everything.
    EXPECT_FALSE(all.mapBox().has_value());
}

// Every line of the one table names its rubric in both languages, and the
// English names group the lines as the Russian ones do: two Russian rubrics
// never become one English rubric, nor one Russian rubric two.
TEST(OsmTagTable, EveryLineHasBothNamesGroupedAlike) {
    using L = COsmTagTable::Language;
    // The first two maps go in opposite directions, and both are needed: one catches a Russian
    // rubric with two English names, the other an English name shared by two Russian rubrics.
    QHash<QString, QString> enOfRu;
    QHash<QString, QString> ruOfEn;
    QHash<QString, QString> subEnOfRu; // keyed by rubric and sub-rubric
    // Covers the Cyrillic block U+0400 to U+04FF, to catch a Russian name left in an English
    // column. Being static, the pattern is compiled once.
    static const QRegularExpression kCyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    for (const COsmTagTable::Rubric& r : COsmTagTable::rubrics()) {
        const QString what = QLatin1String(r.key) + QLatin1Char('=') + QLatin1String(r.value);
        const QString ru = COsmTagTable::rubricName(r, L::Russian);
        const QString en = COsmTagTable::rubricName(r, L::English);
        const QString subEn = COsmTagTable::subrubricName(r, L::English);
        EXPECT_EQ(ru, QString::fromUtf8(r.rubric)) << s(what);
        EXPECT_FALSE(en.trimmed().isEmpty() || subEn.trimmed().isEmpty()) << s(what);
        EXPECT_FALSE(en.contains(kCyrillic) || subEn.contains(kCyrillic)) << s(what);
        // The name just read is also the default value, so the first row of a rubric passes and a
        // later row fails if its name differs from the one recorded. For this the inserts have to
        // come after the checks.
        EXPECT_EQ(enOfRu.value(ru, en), en) << s(what);
        EXPECT_EQ(ruOfEn.value(en, ru), ru) << s(what);
        // The sub-rubric is joined to its rubric, so the same Russian sub-rubric may have
        // different English names under different rubrics. The tab keeps the two parts from
        // running together.
        const QString subKey = ru + QLatin1Char('\t') + QString::fromUtf8(r.subrubric);
        EXPECT_EQ(subEnOfRu.value(subKey, subEn), subEn) << s(what);
        enOfRu.insert(ru, en);
        ruOfEn.insert(en, ru);
        subEnOfRu.insert(subKey, subEn);
    }
}

// The same tags in either language: the row is one, its names two.
TEST(OsmTagTable, TagsNameTheirRubricInEitherLanguage) {
    using L = COsmTagTable::Language;
    struct Case {
        const char* key;
        const char* value;
        const char* ru; // rubric / sub-rubric
        const char* en;
    };
    // The last two rows have values without a line of their own, so both languages must also be
    // there for a kind's general line.
    const Case cases[] = {
        {"amenity", "pharmacy", "Аптеки / Аптеки", "Pharmacies / Pharmacies"},
        {"shop", "supermarket", "Продукты питания / Супермаркеты", "Food and Drink / Supermarkets"},
        {"amenity", "cafe", "Кафе / Кафе", "Cafes / Cafes"},
        {"amenity", "bank", "Банки / Отделения банков", "Banks / Bank Branches"},
        {"amenity", "place_of_worship", "Религия / Храмы", "Religion / Places of Worship"},
        {"tourism", "artwork", "Достопримечательности / Произведения искусства",
         "Sights / Public Art"},
        {"leisure", "park", "Парки и скверы / Парки", "Parks / Parks"},
        {"amenity", "school", "Образование / Школы", "Education / Schools"},
        // a kind's general line
        {"shop", "fishing", "Магазины / Прочие магазины", "Shops / Other Shops"},
        {"office", "surveyor", "Деловые услуги / Офисы", "Business Services / Offices"},
    };
    for (const Case& c : cases) {
        const auto lookup = [&c](const char* key) {
            // QLatin1String compares the characters of the keys; comparing the two const char*
            // directly would compare addresses.
            return QLatin1String(key) == QLatin1String(c.key) ? QString::fromUtf8(c.value)
                                                              : QString();
        };
        const COsmTagTable::Rubric* r = COsmTagTable::rubricOf(lookup);
        ASSERT_NE(r, nullptr) << c.key << "=" << c.value;
        // Joins the two names of the row in the given language. It reads through r, so it has to
        // come after the check for null above.
        const auto names = [r](L l) {
            return COsmTagTable::rubricName(*r, l) + QStringLiteral(" / ") +
                   COsmTagTable::subrubricName(*r, l);
        };
        EXPECT_EQ(names(L::Russian), QString::fromUtf8(c.ru)) << c.value;
        EXPECT_EQ(names(L::English), QString::fromUtf8(c.en)) << c.value;
    }
}

// Keywords in English are the values as tagged and the yes/no tags in
// English words; brands as written in both.
TEST(OsmTagTable, KeywordsInEitherLanguage) {
    using L = COsmTagTable::Language;
    const std::map<std::string, QString> tags = {{"cuisine", QStringLiteral("pizza;coffee_shop")},
                                                 {"religion", QStringLiteral("christian")},
                                                 {"delivery", QStringLiteral("yes")},
                                                 {"wheelchair", QStringLiteral("yes")},
                                                 {"brand", QStringLiteral("Peet's")}};
    const auto lookup = [&](const char* key) { return tags.count(key) ? tags.at(key) : QString(); };
    // The order is the same in both languages: cuisine, religion, the yes/no tags, then the brand.
    // A cuisine or religion gives its value as a keyword, while a tag set to "yes" gives a word
    // for the tag itself.
    EXPECT_EQ(COsmTagTable::keywords(lookup, L::Russian),
              QStringList({"пицца", "кофейня", "христианство", "доставка",
                           "доступно для инвалидных колясок", "Peet's"}));
    // "coffee_shop" still loses its underscore in English. "wheelchair=yes" becomes "wheelchair
    // accessible", as the bare key would not read as a keyword.
    EXPECT_EQ(COsmTagTable::keywords(lookup, L::English),
              QStringList({"pizza", "coffee shop", "christian", "delivery", "wheelchair accessible",
                           "Peet's"}));
}

// The directory's language when none is asked for: the country's, else
// the calling code's; and what --lang takes.
TEST(OsmTagTable, LanguageFollowsTheCountry) {
    using L = COsmTagTable::Language;
    struct Case {
        const char* iso;
        const char* calling;
        L language;
    };
    // The country goes first, in either case of letters, and the calling code is asked when there
    // is none. Code 7 alone gives Russian and any other code tried here gives English; BY is
    // Russian by its country although its code is 375. With neither known the result is Russian.
    for (const Case& c :
         {Case{"RU", "7", L::Russian}, Case{"BY", "375", L::Russian}, Case{"KZ", "7", L::Russian},
          Case{"ru", "", L::Russian}, Case{"US", "1", L::English}, Case{"DE", "49", L::English},
          Case{"UA", "380", L::English}, Case{"", "", L::Russian}, Case{"", "7", L::Russian},
          Case{"", "1", L::English}, Case{"", "44", L::English}})
        EXPECT_EQ(COsmTagTable::languageFor(QString::fromUtf8(c.iso), QString::fromUtf8(c.calling)),
                  c.language)
            << c.iso << " +" << c.calling;
    // Case and blanks around the word are ignored, but the word itself must be one of the two
    // codes.
    EXPECT_EQ(COsmTagTable::parseLanguage(QStringLiteral("EN")), L::English);
    EXPECT_EQ(COsmTagTable::parseLanguage(QStringLiteral(" ru ")), L::Russian);
    // Neither a longer word that begins with a code nor a part of one is taken. An empty string is
    // refused too, rather than read as a default, so the caller can tell a bad value from a
    // choice.
    for (const char* bad : {"", "de", "english", "r"})
        EXPECT_EQ(COsmTagTable::parseLanguage(QString::fromUtf8(bad)), std::nullopt) << bad;
}

// An assembled city names its rubrics in its language, given or the
// country's, and records the language, the country and the region.
TEST(CityAssembler, TheDirectoryIsWrittenInItsLanguage) {
    using L = COsmTagTable::Language;
    struct Case {
        const char* country; // addr:country of the places
        std::optional<L> asked;
        const char* rubric;
        const char* language;
    };
    // Each country comes once without a language and once with the opposite of its own, so a
    // language asked for is shown to win in both directions. The country recorded stays that of
    // the places in either case.
    const Case cases[] = {
        {"US", std::nullopt, "Pharmacies", "en"},
        {"US", L::Russian, "Аптеки", "ru"},
        {"RU", std::nullopt, "Аптеки", "ru"},
        {"RU", L::English, "Pharmacies", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + (c.asked ? "asked" : "default"));
        OsmExtract extract;
        // The places stand on the same points in all four cases, so the country has to come from
        // the tag and not from the position. Two places say CA and the third NV, so the region is
        // the one named most often.
        for (std::int64_t id = 1; id <= 3; ++id)
            extract.objects.push_back(OsmObject{'n',
                                                id,
                                                37.80 + 0.001 * static_cast<double>(id),
                                                -122.27,
                                                {{"amenity", "pharmacy"},
                                                 {"name", "Pharmacy " + std::to_string(id)},
                                                 {"addr:country", c.country},
                                                 {"addr:state", id == 3 ? "NV" : "CA"},
                                                 {"delivery", "yes"}}});
        CCityAssembler::Options options;
        options.language = c.asked;
        CCityAssembler assembler(extract, options);
        const DirCity city = assembler.build();
        // The three pharmacies share one rubric entry. The size is asserted first because the next
        // line reads element 0.
        ASSERT_EQ(city.rubrics.size(), 1U);
        EXPECT_EQ(city.rubrics[0].name, QString::fromUtf8(c.rubric));
        EXPECT_EQ(city.language, QString::fromUtf8(c.language));
        EXPECT_EQ(city.country, QString::fromUtf8(c.country));
        EXPECT_EQ(city.region, QStringLiteral("CA"));
        // "delivery=yes" on three places makes a single keyword of the city, written in the
        // directory's language like the rubric.
        ASSERT_EQ(city.keywords.size(), 1U);
        EXPECT_EQ(
            city.keywords[0].name,
            QString::fromUtf8(std::string_view(c.language) == "en" ? "delivery" : "доставка"));
    }
}
