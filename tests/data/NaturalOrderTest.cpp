/*
 * Checks that addresses are ranked the way people read them, with digit runs compared as numbers.
 * Each parameterised case goes through addressOrder, which builds a small city, lets
 * CDirectoryRanks::rankFilials number its filials, and turns those ranks back into "street, house"
 * texts to compare with the expected list. A separate test calls naturalCompare directly and
 * checks that its answers form one consistent order, as sorting requires.
 */
#include "QStringPrinter.h"
#include "data/DirectoryRanks.h"

#include <QStringList>
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

namespace {

struct Place {
    const char* street;
    const char* house;
};

// A city whose filials stand at the given places, each on a street of its
// own name (kind 0 is an empty street kind), ranked as the tools rank it.
QStringList addressOrder(const std::vector<Place>& places) {
    DirCity city;
    city.streetKinds << QString();
    int id = 0;
    for (const Place& p : places) {
        ++id;
        const QString street = QString::fromUtf8(p.street);
        // Filials on the same street must share one entry. For the four houses on "Невский" the
        // first filial creates street 101 and the other three find it by name; 0 means not found,
        // as the ids made here start at 101.
        auto known = std::find_if(city.streets.begin(), city.streets.end(),
                                  [&](const DirStreet& s) { return s.name == street; });
        int streetId = known == city.streets.end() ? 0 : known->id;
        if (streetId == 0) {
            streetId = 100 + id; // id 1 is the blank street
            city.streets.push_back({streetId, street, 0});
        }
        DirFilial f;
        f.id = id;
        f.orgId = id;
        // All names are equal, so the expected order can only come from the addresses.
        f.name = QStringLiteral("Фирма");
        f.streetId = streetId;
        f.house = QString::fromUtf8(p.house);
        city.filials.push_back(f);
    }
    CDirectoryRanks::rankFilials(city);
    std::vector<const DirFilial*> byRank;
    for (const DirFilial& f : city.filials)
        byRank.push_back(&f);
    // std::sort promises nothing about equal keys, so two places given the same addrSeq could come
    // out either way round.
    std::sort(byRank.begin(), byRank.end(),
              [](const DirFilial* a, const DirFilial* b) { return a->addrSeq < b->addrSeq; });
    QStringList out;
    for (const DirFilial* f : byRank) {
        // The search cannot miss: the loop above stored a street for every streetId it gave out.
        const auto street = std::find_if(city.streets.begin(), city.streets.end(),
                                         [&](const DirStreet& s) { return s.id == f->streetId; });
        out << street->name + QStringLiteral(", ") + f->house;
    }
    return out;
}

// Must build the same "street, house" text as addressOrder, because the two lists are compared as
// strings.
QStringList texts(const std::vector<Place>& places) {
    QStringList out;
    for (const Place& p : places)
        out << QString::fromUtf8(p.street) + QStringLiteral(", ") + QString::fromUtf8(p.house);
    return out;
}

// Each case lists the places in the order the list must show them; the
// city is filled in the reverse order, so that no order is kept by chance.
struct OrderCase {
    // Also becomes the test's name, so it has to stay unique among the cases even after its other
    // characters are turned into underscores.
    const char* what;
    std::vector<Place> expected;
};

class NaturalAddressOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(NaturalAddressOrder, RanksFollowTheNumbersInNames) {
    const OrderCase& c = GetParam();
    const std::vector<Place> filled(c.expected.rbegin(), c.expected.rend());
    EXPECT_EQ(addressOrder(filled), texts(c.expected));
}

// Plain text order would fail these cases: "16-я" would come before "6-я" and house "101" before
// "2". After an equal number, the end of the text comes first, then "/", then letters regardless
// of case, so 2, 2/3, 2а, 2Б. With ё read as е, "ёлочная" follows "ЕЛОВАЯ" because ч comes after
// в. The two longest house numbers exceed 64 bits, so the comparison cannot rely on converting
// digits to an integer.
INSTANTIATE_TEST_SUITE_P(
    Places, NaturalAddressOrder,
    ::testing::Values(
        OrderCase{"lines", {{"6-я линия", "1"}, {"16-я линия", "1"}, {"26-я линия", "1"}}},
        OrderCase{"houses",
                  {{"Невский", "2"}, {"Невский", "9"}, {"Невский", "10"}, {"Невский", "101"}}},
        OrderCase{"house parts",
                  {{"Садовая", "2"},
                   {"Садовая", "2/3"},
                   {"Садовая", "2а"},
                   {"Садовая", "2Б"},
                   {"Садовая", "2к1"},
                   {"Садовая", "2к2"},
                   {"Садовая", "2к10"},
                   {"Садовая", "3"}}},
        OrderCase{"english streets",
                  {{"7th Street", "5"},
                   {"10th Street", "5"},
                   {"Main Street", "9"},
                   {"Main Street", "12"}}},
        OrderCase{"letters before numbers in the name",
                  {{"Линия 2", "1"}, {"Линия 10", "1"}, {"Линия В", "1"}}},
        OrderCase{"case and ё folded", {{"Ежовая", "1"}, {"ЕЛОВАЯ", "3"}, {"ёлочная", "4"}}},
        OrderCase{"leading zeros and long numbers",
                  {{"Квартал", "007"},
                   {"Квартал", "8"},
                   {"Квартал", "99999999999999999999"},
                   {"Квартал", "100000000000000000000"}}}),
    [](const ::testing::TestParamInfo<OrderCase>& param) {
        // GoogleTest accepts only letters, digits and underscores here. The loop works on bytes,
        // so the two-byte ё gives two underscores, and the cast is needed because std::isalnum is
        // undefined for negative char values.
        std::string name;
        for (const char* p = param.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(NaturalCompare, IsOneOrderWhateverDigitsAFileMixes) {
    // Arabic-Indic and ASCII digits, punctuation below '0' and letters above
    // it: every triple must order the same way round, or a sort of a hostile
    // file would not end.
    const QStringList words = {QStringLiteral("٣"),  QStringLiteral("5"),  QStringLiteral("z"),
                               QStringLiteral("/"),  QStringLiteral("10"), QStringLiteral("a1"),
                               QStringLiteral("a٣"), QStringLiteral(""),   QStringLiteral("07"),
                               QStringLiteral("7")};
    for (const QString& a : words)
        for (const QString& b : words) {
            // Swapping the arguments must flip the sign exactly. When a and b are the same word
            // this also forces the result to be 0.
            EXPECT_EQ(CDirectoryRanks::naturalCompare(a, b), -CDirectoryRanks::naturalCompare(b, a))
                << a.toStdString() << " " << b.toStdString();
            for (const QString& c : words) {
                // Transitivity: if "5" sorts below "a1" and "a1" below "z", then "5" must sort
                // below "z".
                if (CDirectoryRanks::naturalCompare(a, b) < 0 &&
                    CDirectoryRanks::naturalCompare(b, c) < 0) {
                    EXPECT_LT(CDirectoryRanks::naturalCompare(a, c), 0)
                        << a.toStdString() << " " << b.toStdString() << " " << c.toStdString();
                }
            }
        }
}

} // namespace
