/*
 * Covers the list of city services from the database to the drawn sheet. The first tests load
 * names and telephones from a small directory and check the order, the wrapping and what is
 * reported when a table cannot be read; the next one checks how a stored number becomes a tel:
 * address. The sheet tests need no database: they build entries by line and telephone counts and
 * check heights, positions and pixels.
 */
#include "cityinfo/CityInfoData.h"
#include "FixtureCity.h"
#include "TestEnv.h"
#include "cityinfo/CityInfoSheet.h"
#include "data/Database.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Every character 10 pixels wide: a 130-pixel name line holds 12 of them
// (the width must stay below the line's).
int fixed(const QString& s) {
    return static_cast<int>(s.size()) * 10;
}

// Heights depend on counts alone, so the texts are fillers; the telephones come out as 1000, 1001
// and so on.
CCIZapis entry(int lines, int phones) {
    CCIZapis z;
    for (int i = 0; i < lines; ++i)
        z.lines << QStringLiteral("строка");
    for (int i = 0; i < phones; ++i)
        z.phones.append({QStringLiteral("100%1").arg(i)});
    return z;
}

class CityInfoData : public ::testing::Test {
protected:
    void SetUp() override {
        city = std::make_unique<CFixtureCity>(env.dataDir());
        // Inserted as 5, 2, 9, so that a list in insertion order differs from the expected 2, 5,
        // 9.
        city->main(QStringLiteral(
            "insert into cityinfo_name_sprav values(5, 'Пожарная охрана');"
            "insert into cityinfo_name_sprav values(2, 'Справочная служба городских больниц');"
            "insert into cityinfo_name_sprav values(9, 'Без телефона');"
            "insert into cityinfo_phone_sprav values(5, '01');"
            "insert into cityinfo_phone_sprav values(5, '101');"
            "insert into cityinfo_phone_sprav values(2, '5900088');"));
        // The path is copied before the fixture is destroyed, and the fixture goes before db opens
        // the file, so db is the one connection the tests work through.
        path = city->dbPath();
        city.reset();
        ASSERT_TRUE(db.open(path));
    }

    // Members are destroyed in reverse order, so db goes before the environment whose directory
    // holds its file.
    CTestEnv env;
    std::unique_ptr<CFixtureCity> city;
    QString path;
    CDatabase db;
};

TEST_F(CityInfoData, ServicesInTheTablesOrderWithWrappedNamesAndTelephones) {
    const QList<CCIZapis> e = CCityInfoData::load(db, 130, fixed);
    ASSERT_EQ(e.size(), 3);
    // The table's own order: the primary key's.
    EXPECT_EQ(e[0].name, "Справочная служба городских больниц");
    EXPECT_EQ(e[0].lines, CHyphenWrap::wrap(e[0].name, 130, fixed));
    // The name has 35 characters, and at most 12 fit on a line, so fewer than three lines are
    // impossible.
    EXPECT_GE(e[0].lines.size(), 3);
    ASSERT_EQ(e[0].phones.size(), 1);
    EXPECT_EQ(e[0].phones[0].number, "5900088");
    EXPECT_EQ(e[1].lines, CHyphenWrap::wrap(QStringLiteral("Пожарная охрана"), 130, fixed));
    ASSERT_EQ(e[1].phones.size(), 2);
    EXPECT_EQ(e[1].phones[1].number, "101");
    // A service without telephones is as high as its name.
    EXPECT_TRUE(e[2].phones.isEmpty());
    EXPECT_EQ(e[2].lineCount(), e[2].lines.size());
}

TEST_F(CityInfoData, MissingTablesGiveNoEntriesOrNoTelephones) {
    CDbStatus status;
    EXPECT_EQ(CCityInfoData::load(db, 130, fixed, &status).size(), 3);
    EXPECT_TRUE(status.ok());
    // The table is dropped through the connection that load() uses. Losing the telephones still
    // leaves the three names, but losing the names leaves nothing.
    EXPECT_TRUE(db.run(QByteArray("drop table cityinfo_phone_sprav;")).ok());
    const QList<CCIZapis> e = CCityInfoData::load(db, 130, fixed, &status);
    ASSERT_EQ(e.size(), 3);
    for (const CCIZapis& z : e)
        EXPECT_TRUE(z.phones.isEmpty());
    // The page is told, so that it never shows a failed read as the list.
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(status.message.contains("cityinfo_phone_sprav")) << status.message.toStdString();
    EXPECT_TRUE(db.run(QByteArray("drop table cityinfo_name_sprav;")).ok());
    EXPECT_TRUE(CCityInfoData::load(db, 130, fixed, &status).isEmpty());
    EXPECT_FALSE(status.ok());
}

TEST(CityInfoDial, ServiceNumbersAsWrittenTheCitysOwnWithItsCode) {
    // A seven-digit number gets the city's code, while short service numbers such as 01 and 112 go
    // out bare. The same holds for 911 under another city's dialling rules.
    EXPECT_EQ(CCityInfoData::dialUrl("3094455"), QUrl("tel:(8812)3094455"));
    EXPECT_EQ(CCityInfoData::dialUrl("01"), QUrl("tel:01"));
    EXPECT_EQ(CCityInfoData::dialUrl("112"), QUrl("tel:112"));
    EXPECT_EQ(CCityInfoData::dialUrl("911", CCityDialling("510", "1")), QUrl("tel:911"));
    // A stored text that is no number is never dialled.
    EXPECT_FALSE(CCityInfoData::dialUrl("01;reboot").isValid());
    EXPECT_FALSE(CCityInfoData::dialUrl("").isValid());
}

TEST(CityInfoSheet, EntryHeightFollowsTheLongerOfNameAndTelephones) {
    for (int s : {1, 2}) {
        CCityInfoSheet sheet;
        sheet.setLayout(CCityInfoLayout::make(s, false));
        // The larger count decides, at 16 pixels a line plus 10: one line gives 26, two give 42
        // and three give 58, all multiplied by the scale.
        const struct {
            int lines, phones, height;
        } cases[] = {{1, 3, 58}, {3, 1, 58}, {2, 0, 42}, {1, 1, 26}};
        for (const auto& c : cases)
            EXPECT_EQ(sheet.entryHeight(entry(c.lines, c.phones)), c.height * s)
                << c.lines << " lines, " << c.phones << " telephones, scale " << s;
    }
}

TEST(CityInfoSheet, EntriesShareTheirBorderAndButtonsFollowTheirLines) {
    CCityInfoSheet sheet;
    sheet.setLayout(CCityInfoLayout::make(1, false));
    const QList<CCIZapis> e = {entry(1, 3), entry(3, 1), entry(1, 1)};
    // Neighbours overlap by the one pixel of their common border, so an entry 58 high puts the
    // next top at 57. The third starts at 114 and is 26 high, which makes 140 in total.
    EXPECT_EQ(sheet.entryTops(e, 0), (QList<int>{0, 57, 114}));
    EXPECT_EQ(sheet.entryTops(e, 30), (QList<int>{-30, 27, 84}));
    EXPECT_EQ(sheet.totalHeight(e), 140);
    // A button lies 8 pixels below its entry's top plus 16 for each earlier telephone: 57 + 8 =
    // 65, and 8 + 2 * 16 = 40.
    EXPECT_EQ(sheet.dialRect(57, 0), QRect(205, 65, 14, 12));
    EXPECT_EQ(sheet.dialRect(0, 2), QRect(205, 40, 14, 12));

    sheet.setLayout(CCityInfoLayout::make(2, true));
    // At scale 2 the result is doubled as a whole: (8 + 16) * 2 = 48 down, and twice the landscape
    // column of 280 across.
    EXPECT_EQ(sheet.dialRect(0, 1), QRect(560, 48, 28, 24));
}

TEST(CityInfoSheet, FramedNameColumnAndTelephoneBox) {
    CCityInfoSheet sheet;
    sheet.setLayout(CCityInfoLayout::make(1, false));
    const QList<CCIZapis> e = {entry(1, 3), entry(3, 1)};
    QImage img(240, 268, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter p(&img);
        sheet.paint(p, e, 0);
    }
    const QRgb black = qRgb(0, 0, 0);
    const QRgb fill = CCityInfoSheet::kNameFill.rgb();
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(img.pixel(0, 0), black);
    EXPECT_EQ(img.pixel(139, 20), black);  // the name column's right edge...
    EXPECT_EQ(img.pixel(225, 20), black);  // ...and the telephone box's
    EXPECT_EQ(img.pixel(100, 57), black);  // the shared border
    EXPECT_EQ(img.pixel(100, 114), black); // the second entry's bottom
    // Sampled below the single line of the first name, where the column shows its fill and no
    // letters.
    EXPECT_EQ(img.pixel(120, 50), fill);
    EXPECT_EQ(img.pixel(180, 50), white);
    EXPECT_EQ(img.pixel(120, 120), white); // below the sheet
}

} // namespace
