// zorvik-import on a neighbourhood drawn after a real one (West Oakland):
// the places a directory lists and the report of those it leaves out, the
// address every placed filial gets, the street list, a station just past
// the extract's edge, and the water and forest mapped as multipolygons on
// the map.
//
// A real extract shipped by a Debian package was looked for on the build
// machine (dpkg -S .osm / .osm.pbf, libosmium2-dev's files): none is
// installed, so the fixture is drawn by hand.

#include "ToolOutcome.h"
#include "data/Database.h"
#include "mapdraw/MapRenderer.h"
#include "mapdraw/MapStyle.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ImportCity : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        s_run = runTool(QStringLiteral(ZORVIK_IMPORT_BIN),
                        {QStringLiteral("--out"), s_dir->filePath(QStringLiteral("city")),
                         QStringLiteral(ZORVIK_WEST_OAKLAND_FIXTURE)});
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override {
        ASSERT_EQ(s_run.exitCode, 0) << s_run.err.toStdString();
        const QString city = s_dir->filePath(QStringLiteral("city"));
        ASSERT_TRUE(m_db.open(QDir(city).filePath(QStringLiteral("test.db"))));
        ASSERT_TRUE(m_db.attachDefaults(city).ok());
    }

    QStringList column(const char* sql) {
        QStringList out;
        const CDbStatus st = m_db.read(sql, [&](const CDbRow& r) { out << r.text(0); });
        EXPECT_TRUE(st.ok()) << sql;
        return out;
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline CToolOutcome s_run;
    CDatabase m_db;
};

TEST_F(ImportCity, EveryNamedPlaceButTheBenchIsAFilial) {
    EXPECT_EQ(column("select filial_name from filial_name_sprav order by 1;"),
              QStringList({"7th Street Market", "Bay Surveyors", "Mandela Coffee",
                           "Mandela Parkway Mural", "Mount Zion Baptist Church",
                           "Oakland Ironworks", "Prescott Elementary School", "Raimondi Park",
                           "Wells Fargo", "West Oakland Branch Library"}));
    for (const char* line : {"named objects: 11 seen, 10 kept as filials (90.9%)",
                             "named objects left out, top reasons:\n"
                             "          1  tag not in the table (amenity=bench)\n"})
        EXPECT_TRUE(s_run.out.contains(QString::fromUtf8(line))) << line << "\n"
                                                                 << s_run.out.toStdString();
}

// Own, the building's, the nearest building's or entrance's, the street's.
TEST_F(ImportCity, EveryPlacedFilialHasAnAddress) {
    EXPECT_TRUE(s_run.out.contains(QStringLiteral(
        "addresses taken from the building: 1\n"
        "  addresses of their own: 4; from the nearest addressed building or entrance within "
        "50 m: 2; near the nearest named street, without a house: 3; none: 0\n")))
        << s_run.out.toStdString();
    EXPECT_EQ(
        column("select n.filial_name||': '||s.street_name||' '||ifnull(n.house, '') from "
               "filial_sprav f join filial_name_sprav n on n.rowid = f.filial_id join "
               "streets_sprav s on s.street_id = f.street_id order by 1;"),
        QStringList({"7th Street Market: 7th Street 1600", "Bay Surveyors: Center Street 2000",
                     "Mandela Coffee: 7th Street 1500", "Mandela Parkway Mural: Mandela Parkway ",
                     "Mount Zion Baptist Church: Peralta Street 1700",
                     "Oakland Ironworks: Mandela Parkway 1900",
                     "Prescott Elementary School: Peralta Street ",
                     "Raimondi Park: Raimondi Park Path ", "Wells Fargo: 7th Street 1700",
                     "West Oakland Branch Library: Center Street 1800"}));
}

// Chestnut Street has no business; the unnamed service road is no street.
TEST_F(ImportCity, EveryNamedHighwayIsAStreet) {
    EXPECT_EQ(column("select street_name from streets_sprav where length(street_name) > 0 "
                     "order by 1;"),
              QStringList({"7th Street", "Center Street", "Chestnut Street", "Mandela Parkway",
                           "O'Brien Lane'); drop table streets_sprav; --", "Peralta Street",
                           "Raimondi Park Path"}));
}

// --bbox cuts the streets and the map too: the western half keeps the
// park and the streets reaching into it, not the lake or Center Street.
TEST(ImportCityCut, TheBoxCutsTheStreetsAndTheMap) {
    QTemporaryDir dir;
    const CToolOutcome o = runTool(QStringLiteral(ZORVIK_IMPORT_BIN),
                                   {QStringLiteral("--out"), dir.path(),
                                    QStringLiteral("--bbox=-122.2935,37.80,-122.284,37.816"),
                                    QStringLiteral(ZORVIK_WEST_OAKLAND_FIXTURE)});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    CDatabase db;
    ASSERT_TRUE(db.open(QDir(dir.path()).filePath(QStringLiteral("test.db"))));
    QStringList streets;
    ASSERT_TRUE(db.read("select street_name from streets_sprav where length(street_name) > 0 "
                        "order by 1;",
                        [&](const CDbRow& r) { streets << r.text(0); })
                    .ok());
    EXPECT_EQ(streets, QStringList({"7th Street", "Chestnut Street", "Mandela Parkway",
                                    "Peralta Street", "Raimondi Park Path"}));
    const CMapRenderer renderer(db);
    ASSERT_TRUE(renderer.hasMap());
    struct Case {
        double lat, lon;
        int kind, cls;
        bool drawn;
    };
    for (const Case& c : {Case{37.8075, -122.2862, MapModel::Park, MapModel::Garden, true},
                          Case{37.8063, -122.27875, MapModel::Water, 0, false}}) {
        CMapView view = CMapView::around(c.lat, c.lon, 16, {240, 217}, 1);
        view.marker = false;
        EXPECT_EQ(renderer.render(view).pixelColor(120, 108) ==
                      CMapStyle::paint(c.kind, c.cls).fill,
                  c.drawn)
            << c.lat << "," << c.lon;
    }
}

TEST(ImportCityStations, AStationJustPastTheEdgeIsKeptWithinTheMargin) {
    struct Case {
        const char* margin; // nullptr: the default
        QStringList stations;
    };
    const Case cases[] = {
        {nullptr, {"West Oakland"}},
        {"200", {"West Oakland"}},
        {"100", {}},
        {"0", {}},
        {"5000", {"Far Halt", "West Oakland"}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        QStringList args = {QStringLiteral("--out"), dir.path(),
                            QStringLiteral(ZORVIK_WEST_OAKLAND_FIXTURE)};
        if (c.margin)
            args << QStringLiteral("--station-margin") << QString::fromUtf8(c.margin);
        const CToolOutcome o = runTool(QStringLiteral(ZORVIK_IMPORT_BIN), args);
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        CDatabase db;
        ASSERT_TRUE(db.open(QDir(dir.path()).filePath(QStringLiteral("test.db"))));
        QStringList names;
        ASSERT_TRUE(db.read("select metro_name from metro_sprav where length(metro_name) > 0 "
                            "order by 1;",
                            [&](const CDbRow& r) { names << r.text(0); })
                        .ok());
        EXPECT_EQ(names, c.stations) << (c.margin ? c.margin : "default");
    }
    for (const char* bad : {"-1", "lots", "1e9", "nan"}) {
        QTemporaryDir dir;
        const CToolOutcome o =
            runTool(QStringLiteral(ZORVIK_IMPORT_BIN),
                    {QStringLiteral("--out"), dir.path(), QStringLiteral("--station-margin"),
                     QString::fromUtf8(bad), QStringLiteral(ZORVIK_WEST_OAKLAND_FIXTURE)});
        EXPECT_EQ(o.exitCode, 2) << bad;
        EXPECT_TRUE(o.err.contains(QStringLiteral("--station-margin"))) << bad;
    }
}

// The lake (with an island) and the forest are multipolygon relations (the
// forest's ring in two ways): their fill is drawn inside the ring and not
// outside it, nor on the island.
TEST_F(ImportCity, MultipolygonWaterAndForestAreDrawnInsideTheirRing) {
    struct Case {
        const char* what;
        double lat, lon; // the middle of the ring, 220 m across
        int kind;
        int cls;
    };
    const Case cases[] = {
        // South of the island.
        {"lake", 37.8063, -122.27875, MapModel::Water, 0},
        {"forest", 37.8020, -122.27875, MapModel::Park, MapModel::Forest},
    };
    const CMapRenderer renderer(m_db);
    ASSERT_TRUE(renderer.hasMap());
    for (const Case& c : cases) {
        CMapView view = CMapView::around(c.lat, c.lon, 16, {240, 217}, 1);
        view.marker = false;
        const QImage image = renderer.render(view);
        const QColor fill = CMapStyle::paint(c.kind, c.cls).fill;
        const auto at = [&](double lat, double lon) {
            const MapModel::Point p = MapModel::fromLatLon(lat, lon);
            return image.pixelColor(static_cast<int>((p.x - view.centre.x) / view.unit() + 120),
                                    static_cast<int>((p.y - view.centre.y) / view.unit() + 108.5));
        };
        // 80 m inside the ring's edges at most, and 40 m outside them.
        for (const auto& [dLat, dLon] : {std::pair{0.0, 0.0}, std::pair{0.0004, 0.0}})
            EXPECT_EQ(at(c.lat + dLat, c.lon + dLon), fill) << c.what << " inside";
        for (const auto& [dLat, dLon] :
             {std::pair{0.0, 0.0017}, std::pair{0.0, -0.0017}, std::pair{-0.0014, 0.0}})
            EXPECT_NE(at(c.lat + dLat, c.lon + dLon), fill)
                << c.what << " outside " << dLat << "," << dLon;
        // The lake's island (its inner ring, 0.0007 north of the point) is dry.
        if (c.kind == MapModel::Water) {
            EXPECT_EQ(at(c.lat + 0.0007, c.lon), CMapStyle::kLand) << "island";
        }
    }
}

} // namespace
