#include "listing/RowTexts.h"
#include "CitySession.h"
#include "data/Database.h"
#include "listing/DbZapis.h"

#include <gtest/gtest.h>

namespace {

class RowTextsTest : public CitySessionTest {
protected:
    void SetUp() override {
        m_city.streetPrefix(0, "").streetPrefix(1, "ул.");
        m_city.street(1, "", 0).street(345, "Садовая", 1).street(346, "Вокзальная магистраль", 0);
        m_city.metro(3, "Гостиный двор").metro(4, "   ");
    }
};

TEST_F(RowTextsTest, Names) {
    const struct {
        QString stored;
        int hasQuot;
        QString shown;
    } cases[] = {
        {"Ромашка", 0, "Ромашка"},
        {"Ландыш\"", 1, "\"Ландыш\""},
        {"Кей", 2, "'Кей"},
        {"О^Кей и Домино^с", 0, "О'Кей и Домино'с"},
    };
    int id = 0;
    for (const auto& c : cases) {
        CFixtureCity::Filial f;
        f.id = ++id;
        f.name = c.stored;
        f.hasQuot = c.hasQuot;
        m_city.filial(f);
    }
    id = 0;
    for (const auto& c : cases)
        EXPECT_EQ(CRowTexts::name(db(), ++id).value(), c.shown);
    const CDbValue<QString> none = CRowTexts::name(db(), 999);
    EXPECT_TRUE(none.ok());
    EXPECT_FALSE(none.found());
    EXPECT_EQ(none.value(), QString());
}

TEST_F(RowTextsTest, Addresses) {
    const struct {
        int street;
        std::optional<int> metro;
        QString house;
        QString address;
        QString korpus = {};
    } cases[] = {
        {345, 3, "7", "ст. м. Гостиный двор, Садовая ул., 7"},
        {345, std::nullopt, "7", " Садовая ул., 7"},
        {345, 3, " 12 ", "ст. м. Гостиный двор, Садовая ул., 12"},
        {345, 3, "7а", "ст. м. Гостиный двор, Садовая ул., 7а"},
        {345, 3, "0", "ст. м. Гостиный двор, Садовая ул."},
        {345, 3, "", "ст. м. Гостиный двор, Садовая ул."},
        {345, 3, "корп", "ст. м. Гостиный двор, Садовая ул."},
        // Street 1 has no street of its own: no comma after the station, and
        // no blanks of the empty name and kind.
        {1, 3, "5", "ст. м. Гостиный двор, 5"},
        // The building follows its house; without a house it is not shown.
        {345, std::nullopt, "12", " Садовая ул., 12, корп.1", "1"},
        {345, std::nullopt, "5/2", " Садовая ул., 5/2, корп.А", " А "},
        {345, std::nullopt, "", " Садовая ул.", "1"},
        // A street of no known kind ends at its name.
        {346, std::nullopt, "3", " Вокзальная магистраль, 3"},
        {346, 3, "3", "ст. м. Гостиный двор, Вокзальная магистраль, 3"},
        // A station with a blank name counts as none for the text.
        {345, 4, "", " Садовая ул."},
        // A station id without a station row, and a street without a row.
        {345, 77, "", " Садовая ул."},
        {999, std::nullopt, "3", ", 3"},
    };
    int id = 100;
    for (const auto& c : cases) {
        CFixtureCity::Filial f;
        f.id = ++id;
        f.name = "x";
        f.streetId = c.street;
        f.metroId = c.metro;
        f.house = c.house;
        f.korpus = c.korpus;
        m_city.filial(f);
    }
    id = 100;
    for (const auto& c : cases) {
        CDbZapis row;
        row.m_filialId = QString::number(++id);
        EXPECT_EQ(CRowTexts::address(db(), row).value(), c.address) << id;
        EXPECT_EQ(row.m_hasMetro, c.metro.has_value()) << id;
    }
}

TEST_F(RowTextsTest, WorkTimeOfARow) {
    CFixtureCity::Filial f;
    f.id = 1;
    f.name = "x";
    f.workTime = "пн-пт 9:00-21:00 | 9-21 | 31";
    m_city.filial(f);
    const CWorkTime w = CRowTexts::workTime(db(), 1).value();
    EXPECT_EQ(w.cardText(), "пн-пт 9:00-21:00");
    EXPECT_EQ(w.hoursText(), "9-21");
    EXPECT_EQ(w.dayMask(), 31);
    EXPECT_EQ(CRowTexts::workTime(db(), 2).value().hoursText(), QString());
}

// A table that cannot be read is a failure of every text that reads it,
// never an empty name, address or hours.
TEST_F(RowTextsTest, AFailedReadIsNotAnEmptyText) {
    CFixtureCity::Filial f;
    f.id = 1;
    f.name = "Ромашка";
    f.streetId = 345;
    f.metroId = 3;
    f.workTime = "9-21|9-21|31";
    m_city.filial(f);
    const struct {
        const char* broken;
        bool name, address, hours; // which reads fail
    } cases[] = {
        {"alter table filial_name_sprav rename to gone;", true, true, false},
        {"alter table metro_sprav rename to gone;", false, true, false},
        {"alter table streets_sprav rename to gone;", false, true, false},
        {"alter table filial_sprav rename column work_time to gone;", false, false, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(db().run(c.broken).ok()) << c.broken;
        EXPECT_EQ(!CRowTexts::name(db(), 1).ok(), c.name) << c.broken;
        EXPECT_EQ(!CRowTexts::address(db(), 1).ok(), c.address) << c.broken;
        EXPECT_EQ(!CRowTexts::workTime(db(), 1).ok(), c.hours) << c.broken;
        db().rollback();
    }
    EXPECT_EQ(CRowTexts::address(db(), 1).value(), "ст. м. Гостиный двор, Садовая ул.");
}

} // namespace
