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
#include "cardmodel/CardData.h"
#include "data/Database.h"
#include "listing/ListRows.h"
#include "listing/RowTexts.h"
#include "mapdraw/MapRenderer.h"
#include "mapdraw/MapStyle.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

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

// The same neighbourhood told it is in the United States: the directory
// is English, names its rubrics, keywords and language so, and its cards
// and list rows write the house before the street and the town, state and
// ZIP code after it; the one without a country stays Russian.
class ImportCityInEnglish : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        for (const auto& [name, args] :
             {std::pair{"us", QStringList{QStringLiteral("--country"), QStringLiteral("US"),
                                          QStringLiteral("--city"), QStringLiteral("Oakland")}},
              std::pair{"plain", QStringList{}}}) {
            s_runs[name] = runTool(
                QStringLiteral(ZORVIK_IMPORT_BIN),
                QStringList{QStringLiteral("--out"), s_dir->filePath(QString::fromUtf8(name))}
                    << args << QStringLiteral(ZORVIK_WEST_OAKLAND_FIXTURE));
        }
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static void open(CDatabase& db, const char* name) {
        ASSERT_EQ(s_runs[name].exitCode, 0) << s_runs[name].err.toStdString();
        const QString city = s_dir->filePath(QString::fromUtf8(name));
        ASSERT_TRUE(db.open(QDir(city).filePath(QStringLiteral("test.db"))));
        ASSERT_TRUE(db.attachDefaults(city).ok());
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::map<std::string, CToolOutcome> s_runs;
};

TEST_F(ImportCityInEnglish, NamesAddressesAndRowsTakeTheDirectorysLanguageAndCountry) {
    struct Case {
        const char* run;
        const char* locale;
        const char* rubrics;
        const char* keyword; // of Mandela Coffee
        const char* card;    // Mandela Coffee's address
        const char* row;
        const char* marketCard; // 7th Street Market's, from its building
    };
    const Case cases[] = {
        {"us", "en|US|CA",
         "Banks|Business Services|Cafes|Education|Food and Drink|Libraries|Parks|Personal "
         "Services|Religion|Sights",
         "coffee shop", "1500 7th Street, Oakland, CA 94607",
         "ст. м. West Oakland, 1500 7th Street", "1600 7th Street, Oakland, CA 94607"},
        {"plain", "ru||CA",
         "Банки|Библиотеки|Бытовые услуги|Деловые услуги|Достопримечательности|Кафе|"
         "Образование|Парки и скверы|Продукты питания|Религия",
         "кофейня", "94607, 7th Street, д.1500", "ст. м. West Oakland, 7th Street, 1500",
         "94607, 7th Street, д.1600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        CDatabase db;
        open(db, c.run);
        const auto text = [&db](const char* sql) {
            return db.readText(sql).valueOr("?").toStdString();
        };
        EXPECT_EQ(text("select language||'|'||country||'|'||region from directory_locale;"),
                  std::string(c.locale));
        EXPECT_EQ(text("select group_concat(rubrika_name, '|') from (select rubrika_name from "
                       "rubrika_sprav order by 1);"),
                  std::string(c.rubrics));
        const int coffee =
            db.readInt("select rowid from filial_name_sprav where filial_name = 'Mandela Coffee';")
                .valueOr(0);
        const int market = db.readInt("select rowid from filial_name_sprav where filial_name = "
                                      "'7th Street Market';")
                               .valueOr(0);
        ASSERT_GT(coffee, 0);
        ASSERT_GT(market, 0);
        EXPECT_EQ(
            db.readText(CDatabase::format("select k.keyword_name from filial_keyword_sprav f join "
                                          "keyword_sprav k on k.rowid = f.keyword_id where "
                                          "f.filial_id = %d;",
                                          coffee))
                .valueOr("?")
                .toStdString(),
            std::string(c.keyword));
        CCardData card;
        card.load(db, coffee, Vip::Second);
        ASSERT_TRUE(card.readFailure().ok());
        EXPECT_EQ(card.m_address.toStdString(), std::string(c.card));
        card.load(db, market, Vip::Second);
        EXPECT_EQ(card.m_address.toStdString(), std::string(c.marketCard));
        CDbStatus status;
        EXPECT_EQ(CListRows::readTexts(db, {coffee}, &status).value(coffee).m_address.toStdString(),
                  std::string(c.row));
        EXPECT_TRUE(status.ok());
        // A row the page's join does not find is read alone, in the same form.
        EXPECT_EQ(CRowTexts::address(db, coffee).value().toStdString(), std::string(c.row));
    }
    EXPECT_TRUE(
        s_runs["us"].out.contains(QStringLiteral("language of rubrics and streets: English")))
        << s_runs["us"].out.toStdString();
}

} // namespace
