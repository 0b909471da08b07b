/*
 * Checks the steps from a stored setting or coordinate row to the address of a map picture, and
 * the screen layout that picture has to fit. No request is sent: addresses are built and compared
 * as text. The coordinate and settings tests go through real storage, written by one object and
 * read back by another, so the stored form is checked along with the values.
 */
#include "FixtureCity.h"
#include "TestEnv.h"
#include "config/GlobalSettings.h"
#include "config/MapService.h"
#include "config/SizeW.h"
#include "data/Database.h"
#include "map/MapCoords.h"
#include "map/MapLayout.h"
#include "map/StaticMapRequest.h"
#include "platform/SettingsStore.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

const QString kKey = QString::fromLatin1(CMapService::kDefaultKey);

// The place is written twice, as the centre and as the red marker, and both are padded to six
// decimals: 55.75 becomes 55.750000.
TEST(StaticMapRequest, PathAndQueryWithSixDecimals) {
    EXPECT_EQ(CStaticMapRequest::pathAndQuery(55.75, 37.6, 14, QSize(240, 217), "K_1"),
              "/staticmap?center=55.750000,37.600000&zoom=14&size=240x217&maptype=mobile"
              "&markers=55.750000,37.600000,red&key=K_1");
    EXPECT_EQ(CStaticMapRequest::pathAndQuery(-33.8688, 151.2093, 7, QSize(512, 330), kKey),
              "/staticmap?center=-33.868800,151.209300&zoom=7&size=512x330&maptype=mobile"
              "&markers=-33.868800,151.209300,red&key=" +
                  kKey);
}

// The key is percent-encoded, so "&", "=" and "#" become %26, %3D and %23. Left raw, "&zoom=1"
// would be a second zoom and "#x" would start a fragment.
TEST(StaticMapRequest, AKeyCannotAddParameters) {
    const QString q = CStaticMapRequest::pathAndQuery(1, 2, 9, QSize(10, 10), "abc&zoom=1#x");
    EXPECT_TRUE(q.endsWith("&key=abc%26zoom%3D1%23x")) << q.toStdString();
}

// A bare host gets https, a port is kept, a trailing slash is dropped and the scheme's case does
// not matter. Blank text counts as no service, while another scheme, a user name, a path, a query
// or a lacking host makes the address invalid.
TEST(MapService, BaseAddressIsHttpsUnlessTheSettingNamesHttp) {
    const struct {
        const char* setting;
        CMapService::Status status;
        const char* base; // when Ready
    } cases[] = {
        {"", CMapService::NotConfigured, nullptr},
        {"   ", CMapService::NotConfigured, nullptr},
        {"maps.example.org", CMapService::Ready, "https://maps.example.org"},
        {"maps.example.org:8443", CMapService::Ready, "https://maps.example.org:8443"},
        {"https://maps.example.org/", CMapService::Ready, "https://maps.example.org"},
        {"HTTP://127.0.0.1:8080", CMapService::Ready, "http://127.0.0.1:8080"},
        {"ftp://maps.example.org", CMapService::Invalid, nullptr},
        {"https://user:pw@maps.example.org", CMapService::Invalid, nullptr},
        {"https://maps.example.org/tiles", CMapService::Invalid, nullptr},
        {"https://maps.example.org?a=1", CMapService::Invalid, nullptr},
        {"https://", CMapService::Invalid, nullptr},
    };
    for (const auto& c : cases) {
        CMapService s;
        s.m_url = QString::fromLatin1(c.setting);
        // The same key in each case leaves the address as the only cause of a differing status.
        s.m_key = "k";
        EXPECT_EQ(s.status(), c.status) << c.setting;
        if (c.base) {
            EXPECT_EQ(s.baseUrl(), QUrl(c.base)) << c.setting;
        }
    }
}

TEST(MapService, WholeAddressOnTheBase) {
    CMapService s;
    s.setDefaults();
    EXPECT_EQ(s.baseUrl().scheme(), "https");
    EXPECT_EQ(s.m_key, kKey);
    // Pins the length, so a default key that was cut short or extended by accident shows up here.
    EXPECT_EQ(s.m_key.size(), 86);
    s.m_url = "http://127.0.0.1:5000";
    s.m_key = "abc";
    EXPECT_EQ(CStaticMapRequest::url(s, 59.93, 30.36, 15, QSize(280, 165)).toString(),
              "http://127.0.0.1:5000/staticmap?center=59.930000,30.360000&zoom=15&size=280x165"
              "&maptype=mobile&markers=59.930000,30.360000,red&key=abc");
    // With no address the result is an invalid QUrl, not a relative one, so a caller can test
    // isValid() before sending.
    s.m_url.clear();
    EXPECT_FALSE(CStaticMapRequest::url(s, 59.93, 30.36, 15, QSize(280, 165)).isValid());
}

// At scale 1 upright, each heading line takes 12 pixels (36 / 3), and 24 at scale 2.
TEST(MapLayout, RowsAtBothScalesAndOrientations) {
    const CMapLayout p1 = CMapLayout::make(1, false);
    EXPECT_EQ(p1.viewer, QRect(0, 0, 240, 235));
    EXPECT_EQ(p1.slider, QRect(0, 238, 240, 29));
    EXPECT_EQ(p1.heading, QRect(0, 0, 240, 52));
    EXPECT_EQ(p1.image, QSize(240, 217));
    EXPECT_EQ(p1.wrapWidth, 235);
    EXPECT_FALSE(p1.verticalSlider);
    // Three heading lines move the map down by 36 pixels from none.
    EXPECT_EQ(p1.viewerBelowHeading(3).top() - p1.viewerBelowHeading(0).top(), 36);
    // The top moves to 5 and the height shrinks to 230, so the lower edge stays at 235, clear of
    // the slider at 238.
    EXPECT_EQ(p1.viewerBelowHeading(0), QRect(0, 5, 240, 230));

    const CMapLayout p2 = CMapLayout::make(2, false);
    EXPECT_EQ(p2.image, QSize(480, 434));
    EXPECT_EQ(p2.viewerBelowHeading(3).top() - p2.viewerBelowHeading(0).top(), 72);

    const CMapLayout l1 = CMapLayout::make(1, true);
    EXPECT_EQ(l1.image, QSize(280, 165));
    // On its side the slider stands right of the picture: 280 + 40 = 320, the full wrap width.
    EXPECT_EQ(l1.slider, QRect(280, 30, 40, 158));
    EXPECT_TRUE(l1.verticalSlider);
    EXPECT_EQ(l1.wrapWidth, 320);
    // Doubling 280x165 would give 560x330, but the width stops at 512 and only the height doubles.
    EXPECT_EQ(CMapLayout::make(2, true).image, QSize(512, 330));
}

// NULL reads as 0, and a place is missing only when both numbers are 0. Row 4 (0, 30.36) and row 5
// (59.93, NULL) therefore still count as places.
TEST(MapCoords, MissingOnlyWithoutARowOrWithBothZero) {
    CTestEnv env;
    QString path;
    {
        CFixtureCity city(env.dataDir());
        city.main("insert into coord_sprav values(1, 59.93, 30.36);"
                  "insert into coord_sprav values(2, 0, 0);"
                  "insert into coord_sprav values(3, NULL, NULL);"
                  "insert into coord_sprav values(4, 0, 30.36);"
                  "insert into coord_sprav values(5, 59.93, NULL);"
                  "insert into coord_sprav values(6, 10, -10);");
        // Runs one past the six coordinate rows, so filial 7 points at a row that does not exist.
        for (int id = 1; id <= 7; ++id)
            city.filial({.id = id, .name = QStringLiteral("Ф%1").arg(id), .coordId = id});
        path = city.dbPath();
    }
    CDatabase db;
    ASSERT_TRUE(db.open(path));
    const struct {
        int filial;
        bool missing;
        double x, y;
    } cases[] = {
        {1, false, 59.93, 30.36}, {2, true, 0, 0},     {3, true, 0, 0}, {4, false, 0, 30.36},
        {5, false, 59.93, 0},     {6, false, 10, -10}, {7, true, 0, 0}, // no coordinate row
        {99, true, 0, 0},                                               // no filial
    };
    for (const auto& c : cases) {
        const CMapCoords m = CMapCoords::load(db, c.filial);
        // A missing place is no error: the status stays ok even for filial 99.
        EXPECT_TRUE(m.status.ok()) << c.filial;
        EXPECT_EQ(m.missing(), c.missing) << c.filial;
        EXPECT_DOUBLE_EQ(m.x, c.x) << c.filial;
        EXPECT_DOUBLE_EQ(m.y, c.y) << c.filial;
    }
    // A read that fails says so; it is no place at 0, 0 that merely lacks.
    ASSERT_TRUE(db.run("alter table coord_sprav rename to gone;").ok());
    // Filial 1 has coordinates, so the zeros below come from the failed read, and only the status
    // tells it from a missing place.
    const CMapCoords failed = CMapCoords::load(db, 1);
    EXPECT_EQ(failed.status.message, "no such table: coord_sprav");
    EXPECT_DOUBLE_EQ(failed.x, 0);
    EXPECT_DOUBLE_EQ(failed.y, 0);
}

TEST(MapSettings, ReadAndWrittenUnderGlobalWithDefaults) {
    CTestEnv env;
    CSizeW table;
    CGlobalSettings::setDefaults(table);
    {
        // The store's scope ends before the file is opened again below.
        CSettingsStore store(env.settingsFile());
        CGlobalSettings::read(store, table);
        EXPECT_EQ(table.m_mapService.m_url, CMapService::kDefaultUrl);
        EXPECT_EQ(table.m_mapService.m_key, kKey);
        table.m_mapService.m_url = "http://127.0.0.1:8080";
        table.m_mapService.m_key = "local_key";
        ASSERT_TRUE(CGlobalSettings::write(store, table));
    }
    {
        // Reading with plain QSettings pins the key names in the file; a round trip through the
        // store alone would pass with any names.
        QSettings s(env.settingsFile(), QSettings::IniFormat);
        EXPECT_EQ(s.value("Global/MapServiceUrl").toString(), "http://127.0.0.1:8080");
        EXPECT_EQ(s.value("Global/MapServiceKey").toString(), "local_key");
        // The test sets no zoom, so 14 is a default that was written out too.
        EXPECT_EQ(s.value("Global/GoogleMapZoom").toInt(), 14);
        // An empty address is a choice: no service.
        s.setValue("Global/MapServiceUrl", "");
    }
    // Resetting first makes sure the empty address and "local_key" come from the file, not from
    // values left in the table.
    CGlobalSettings::setDefaults(table);
    CSettingsStore store(env.settingsFile());
    CGlobalSettings::read(store, table);
    EXPECT_EQ(table.m_mapService.status(), CMapService::NotConfigured);
    EXPECT_EQ(table.m_mapService.m_key, "local_key");
}

} // namespace
