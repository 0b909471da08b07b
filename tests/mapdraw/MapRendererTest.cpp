// The street map drawn from a small fixture: where things land, what is
// written at which zoom, that nothing leaves the picture, and that scale 2
// is the same ground in twice the detail.

#include "mapdraw/MapRenderer.h"
#include "FixtureCity.h"
#include "MapFixture.h"
#include "TestEnv.h"
#include "data/Database.h"
#include "data/MapWriter.h"
#include "mapdraw/MapStyle.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <numbers>
#include <sqlite3.h>

namespace {

using MapFixture::kLat;
using MapFixture::kLon;

bool near(QRgb a, const QColor& b, int tolerance = 12) {
    return std::abs(qRed(a) - b.red()) <= tolerance &&
           std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

QStringList names(const QList<CMapRenderer::Label>& labels) {
    QStringList out;
    for (const auto& l : labels)
        out << l.text;
    return out;
}

// The pixel of a place at a view, rounded.
QPoint pixelOf(const CMapView& v, double dLat, double dLon) {
    const MapModel::Point p = MapFixture::at(dLat, dLon);
    return QPoint(static_cast<int>((p.x - v.centre.x) / v.unit() + v.size.width() / 2.0),
                  static_cast<int>((p.y - v.centre.y) / v.unit() + v.size.height() / 2.0));
}

class MapRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        CFixtureCity city(env.dataDir());
        path = city.dbPath();
    }
    void withMap(double shift = 0) {
        MapFixture::write(path, shift);
        ASSERT_TRUE(db.open(path));
    }
    QImage draw(int zoom, QSize size = {240, 217}, int scale = 1,
                CMapRenderer::Drawn* drawn = nullptr) {
        CMapRenderer r(db);
        return r.render(CMapView::around(kLat, kLon, zoom, size, scale), drawn);
    }

    CTestEnv env;
    QString path;
    CDatabase db;
};

TEST_F(MapRendererTest, MarkerAtTheCentreStreetNamesFromZoom14AndNothingOutside) {
    withMap();
    // At 14 the fixture's street is too short beside the marker for its
    // name; MapCurvedNames writes one at 14.
    for (int zoom : {13, 16}) {
        SCOPED_TRACE(zoom);
        CMapRenderer::Drawn drawn;
        const QImage image = draw(zoom, {240, 217}, 1, &drawn);
        ASSERT_EQ(image.size(), QSize(240, 217));
        EXPECT_TRUE(drawn.ok);
        EXPECT_GT(drawn.rows, 0);
        EXPECT_TRUE(near(image.pixel(120, 108), CMapStyle::kMarker));
        const QRectF inside(0, 0, 240, 217);
        EXPECT_TRUE(inside.contains(drawn.marker));
        for (const auto& l : drawn.streets + drawn.stations)
            EXPECT_TRUE(inside.contains(l.box)) << l.text.toStdString();
        if (zoom >= 14) {
            EXPECT_TRUE(names(drawn.streets).contains(QString::fromUtf8(MapFixture::kAcross)));
            EXPECT_TRUE(names(drawn.stations).contains(QString::fromUtf8(MapFixture::kStation)));
        } else {
            EXPECT_TRUE(drawn.streets.isEmpty());
        }
    }
}

TEST_F(MapRendererTest, WaterBuildingsAndRoadsWhereTheyStand) {
    withMap();
    const CMapView v16 = CMapView::around(kLat, kLon, 16, {240, 217}, 1);
    const QImage at16 = draw(16);
    const QColor water = CMapStyle::paint(MapModel::Water, 0).fill;
    const QColor building = CMapStyle::paint(MapModel::Building, 0).fill;
    // South of the crossing, between the bank's edge and the river's line.
    EXPECT_TRUE(near(at16.pixel(pixelOf(v16, -0.00085, 0.001)), water));
    // The house's middle at 16; plain land in its place at 14.
    const QPoint house = pixelOf(v16, 0.00045, 0.0009);
    EXPECT_TRUE(near(at16.pixel(house), building));
    const CMapView v14 = CMapView::around(kLat, kLon, 14, {240, 217}, 1);
    EXPECT_TRUE(near(draw(14).pixel(pixelOf(v14, 0.00045, 0.0009)), CMapStyle::kLand));
    // The street across runs east of the crossing.
    const QColor road = CMapStyle::paint(MapModel::Road, MapModel::Secondary).fill;
    EXPECT_TRUE(near(at16.pixel(pixelOf(v16, 0, 0.002)), road, 20));
}

TEST_F(MapRendererTest, ScaleTwoIsTheSameGroundInTwiceTheDetail) {
    withMap();
    CMapRenderer::Drawn one;
    CMapRenderer::Drawn two;
    const QImage a = draw(16, {240, 217}, 1, &one);
    const QImage b = draw(16, {480, 434}, 2, &two);
    ASSERT_EQ(b.size(), QSize(480, 434));
    int same = 0;
    int total = 0;
    for (int y = 2; y < 215; y += 5)
        for (int x = 2; x < 238; x += 5) {
            ++total;
            if (near(a.pixel(x, y), b.pixelColor(2 * x, 2 * y), 40))
                ++same;
        }
    EXPECT_GT(same * 100, total * 90) << same << " of " << total;
    // The same names, each where it was, twice as far from the corner.
    ASSERT_EQ(names(one.streets), names(two.streets));
    for (qsizetype i = 0; i < one.streets.size(); ++i) {
        EXPECT_NEAR(two.streets[i].box.center().x(), 2 * one.streets[i].box.center().x(), 4);
        EXPECT_NEAR(two.streets[i].box.width(), 2 * one.streets[i].box.width(), 6);
    }
    EXPECT_NEAR(two.marker.width(), 2 * one.marker.width(), 1);
}

TEST_F(MapRendererTest, ADirectoryWithoutAMapHasNone) {
    ASSERT_TRUE(db.open(path));
    CMapRenderer r(db);
    EXPECT_FALSE(r.hasMap());
    EXPECT_FALSE(r.covers(kLat, kLon));
    CMapRenderer::Drawn drawn;
    const QImage image = r.render(CMapView::around(kLat, kLon, 15, {100, 80}, 1), &drawn);
    EXPECT_FALSE(drawn.ok);
    EXPECT_TRUE(near(image.pixel(5, 5), CMapStyle::kLand));
}

TEST_F(MapRendererTest, TheMapCoversItsOwnGroundOnly) {
    withMap();
    CMapRenderer r(db);
    EXPECT_TRUE(r.hasMap());
    EXPECT_TRUE(r.covers(kLat + 0.0005, kLon + 0.005));
    EXPECT_FALSE(r.covers(kLat + 0.5, kLon));
    EXPECT_FALSE(r.covers(0, 0));
}

// Rows no map writer makes, as an update file or a hand-made directory can
// put them: each written beside the fixture's own map, drawn in one view,
// and taken out again.
struct Hostile {
    const char* what;
    std::vector<MapModel::Point> points;
    const char* geomSql = nullptr; // an SQL value for the geometry instead
    QRectF box;                    // the index box; empty: the points' own
    int copies = 1;
    // What the view may cost and what it leaves out.
    int skipped = 0;
    qint64 pointsRead = 0; // at most
    qint64 pointsDrawn = 0;
    qint64 bytesRead = 0;
    qint64 atLeastDrawn = 0;
};

void addRows(const QString& path, const Hostile& h) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    // Kept as bounds: a QRectF of no width is no rectangle at all.
    double bounds[4] = {h.box.left(), h.box.right(), h.box.top(), h.box.bottom()};
    if (h.box.isEmpty() && !h.points.empty()) {
        bounds[0] = bounds[1] = h.points[0].x;
        bounds[2] = bounds[3] = h.points[0].y;
        for (const auto& p : h.points) {
            bounds[0] = std::min(bounds[0], p.x);
            bounds[1] = std::max(bounds[1], p.x);
            bounds[2] = std::min(bounds[2], p.y);
            bounds[3] = std::max(bounds[3], p.y);
        }
    }
    const QByteArray geom = MapModel::encode(h.points);
    const QByteArray sql = QByteArray("insert into map_feature values(?1, 4, 3, 'Зигзаг', ") +
                           (h.geomSql ? h.geomSql : "?2") + ");";
    for (int i = 0; i < h.copies; ++i) {
        sqlite3_stmt* f = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw, sql.constData(), -1, &f, nullptr), SQLITE_OK);
        sqlite3_bind_int(f, 1, 1000 + i);
        sqlite3_bind_blob(f, 2, geom.constData(), static_cast<int>(geom.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(f), SQLITE_DONE) << sqlite3_errmsg(raw);
        sqlite3_finalize(f);
        sqlite3_stmt* x = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw, "insert into map_index values(?, ?, ?, ?, ?, 7, 17);", -1,
                                     &x, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int(x, 1, 1000 + i);
        for (int b = 0; b < 4; ++b)
            sqlite3_bind_double(x, 2 + b, bounds[b]);
        EXPECT_EQ(sqlite3_step(x), SQLITE_DONE) << sqlite3_errmsg(raw);
        sqlite3_finalize(x);
    }
    sqlite3_close(raw);
}

void dropRows(CDatabase& db) {
    ASSERT_TRUE(db.run(QByteArray("delete from map_feature where id >= 1000; delete from map_index "
                                  "where id >= 1000;"))
                    .ok());
    EXPECT_TRUE(db.commit().ok());
}

TEST_F(MapRendererTest, HostileRowsCostABoundedViewAndTheRealMapStillShows) {
    using namespace MapModel;
    withMap();
    // The triggers the writer adds keep these rows out of an update; the
    // reader takes them as if they had got in another way.
    ASSERT_TRUE(db.run(QByteArray("drop trigger map_feature_bound_insert;")).ok());
    EXPECT_TRUE(db.commit().ok());
    const Point c = fromLatLon(kLat, kLon);
    std::vector<Point> acrossTheWorld; // back and forth through the view, north of the centre
    acrossTheWorld.reserve(100);
    for (int i = 0; i < 100; ++i)
        acrossTheWorld.push_back({i % 2 ? 1.0 : 0.0, c.y - 3e-6});
    std::vector<Point> poleToPole; // a road along a meridian east of the centre, every 2 km
    poleToPole.reserve(8501);
    for (int i = 0; i <= 8500; ++i)
        poleToPole.push_back(fromLatLon(-85 + i * 0.02, kLon + 0.002));
    const QRectF tiny(QPointF(c.x - 1e-5, c.y - 1e-5), QSizeF(2e-5, 2e-5));
    // A street due north on a meridian the index keeps exactly: a box of no width.
    const double meridian = static_cast<float>(c.x + 3e-6);
    const std::vector<Point> dueNorth = {{meridian, c.y - 1e-5}, {meridian, c.y + 1e-5}};
    const Hostile cases[] = {
        {"zig-zag across the world", acrossTheWorld, nullptr, {}, 1, 0, 100, 300, 1024},
        {"zig-zag in a box it lies about", acrossTheWorld, nullptr, tiny, 1, 1, 0, 0, 1024},
        {"geometries of 2 MB, past the limit", {}, "zeroblob(2000000)", tiny, 3, 3, 0, 0, 3 * 64},
        {"a road from pole to pole", poleToPole, nullptr, {}, 1, 0, 8501, 6, 64 * 1024},
        {"a geometry that is text", {}, "'0123456789'", tiny, 1, 1, 0, 0, 1024},
        {"steps past the grid", {}, "x'feffffffffffffff7f02'", tiny, 1, 1, 0, 0, 1024},
        {"a street in a box of no width", dueNorth, nullptr, {}, 1, 0, 2, 2, 1024, 2},
    };
    const CMapView view = CMapView::around(kLat, kLon, 16, {240, 217}, 1);
    const QRectF frame = QRectF(0, 0, 240, 217).adjusted(-32, -32, 32, 32);
    const auto draw = [&](CMapRenderer::Drawn* drawn) {
        CMapRenderer r(db);
        r.setLimits({.deadlineMs = 0});
        r.render(view, drawn);
        EXPECT_TRUE(db.commit().ok()); // the read ends: the next rows can go in
    };
    CMapRenderer::Drawn plain;
    draw(&plain);
    for (const Hostile& h : cases) {
        SCOPED_TRACE(h.what);
        addRows(path, h);
        CMapRenderer::Drawn drawn;
        draw(&drawn);
        EXPECT_TRUE(drawn.ok);
        EXPECT_FALSE(drawn.cut);
        EXPECT_EQ(drawn.rows, plain.rows + h.copies);
        EXPECT_EQ(drawn.skipped, h.skipped);
        EXPECT_LE(drawn.pointsRead - plain.pointsRead, h.pointsRead);
        EXPECT_LE(drawn.pointsDrawn - plain.pointsDrawn, h.pointsDrawn);
        EXPECT_LE(drawn.bytesRead - plain.bytesRead, h.bytesRead);
        EXPECT_GE(drawn.pointsDrawn - plain.pointsDrawn, h.atLeastDrawn);
        // Whatever was stroked was cut to the picture first.
        EXPECT_TRUE(frame.contains(drawn.reach)) << drawn.reach.x() << " " << drawn.reach.width();
        EXPECT_TRUE(names(drawn.streets).contains(QString::fromUtf8(MapFixture::kAcross)));
        dropRows(db);
    }
}

TEST_F(MapRendererTest, LimitsEndAPictureEarlyAndLeaveOutARowTooLarge) {
    using namespace MapModel;
    withMap();
    const Point c = fromLatLon(kLat, kLon);
    std::vector<Point> dense; // a street of 5,000 points in the view
    dense.reserve(5000);
    for (int i = 0; i < 5000; ++i)
        dense.push_back({c.x - 2e-6 + i * 1e-9, c.y + ((i % 2) ? 1e-7 : 0)});
    EXPECT_TRUE(db.commit().ok()); // no read of the session's stands in the way of the rows
    addRows(path, {"5 copies of a dense street", dense, nullptr, {}, 5});
    const CMapView view = CMapView::around(kLat, kLon, 16, {240, 217}, 1);
    const struct {
        const char* what;
        CMapRenderer::Limits limits;
        bool cut;
        int skipped;
        int rows; // at most
        qint64 pointsRead;
        qint64 bytesRead;
    } cases[] = {
        {"as they stand", {}, false, 0, 100, 26000, 1 << 20},
        {"a row too large", {.featurePoints = 1000}, false, 5, 100, 5200, 1 << 20},
        {"few points a view", {.viewPoints = 6000}, true, 0, 100, 6000, 1 << 20},
        {"few rows a view", {.viewRows = 3}, true, 0, 3, 15000, 1 << 20},
        {"few bytes a view", {.viewBytes = 4096}, true, 0, 100, 5000, 4096 + 16384},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        CMapRenderer r(db);
        CMapRenderer::Limits limits = k.limits;
        limits.deadlineMs = 0; // no clock in a test
        r.setLimits(limits);
        CMapRenderer::Drawn drawn;
        r.render(view, &drawn);
        EXPECT_TRUE(drawn.ok);
        EXPECT_EQ(drawn.cut, k.cut);
        EXPECT_EQ(drawn.skipped, k.skipped);
        EXPECT_LE(drawn.rows, k.rows);
        EXPECT_LE(drawn.pointsRead, k.pointsRead);
        EXPECT_LE(drawn.bytesRead, k.bytesRead);
        // The marker is drawn whatever the map cost.
        EXPECT_FALSE(drawn.marker.isEmpty());
    }
}

TEST(MapBounds, AnUpdateWritesNoMapRowBeyondTheMap) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    MapFixture::write(city.dbPath());
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(city.dbPath()).constData(), &raw), SQLITE_OK);
    const auto exec = [&](const char* sql) {
        return sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
    };
    EXPECT_TRUE(CMapWriter::checkBounds(raw).ok());
    const struct {
        const char* sql;
        bool statementFails; // the triggers refuse it at once
        bool inBounds;       // the check after the update lets it stay
    } cases[] = {
        {"insert into map_feature values(900, 4, 3, null, zeroblob(30000000));", true, true},
        {"update map_feature set geom = zeroblob(2000000) where id = (select min(id) from "
         "map_feature);",
         true, true},
        {"update map_feature set geom = 'text' where id = (select min(id) from map_feature);", true,
         true},
        {"insert into map_feature values(901, 4, 3, null, x'0102');", false, true},
        {"update map_extent set max_x = 2;", true, true},
        {"insert into map_extent values(0, 0, 1, 1);", false, false},
        {"delete from map_extent; insert into map_extent values(0.1, 0.1, 0.2, 0.2);", false,
         false},
        {"insert into map_index values(902, 0, 1, 0.2, 0.3, 7, 17);", false, false},
        {"insert into map_index values(903, 0.58, 0.59, 0.29, 0.30, 7, 17);", false, false},
        {"drop trigger map_feature_bound_insert; insert into map_feature values(904, 4, 3, "
         "null, zeroblob(2000000));",
         false, false},
        {"drop table map_feature; create table map_feature(id integer primary key, kind, cls, "
         "name, geom); insert into map_feature values(905, 4, 3, null, zeroblob(2000000));",
         false, false},
        {"drop table map_index; drop table map_feature; drop table map_extent;", false, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sql);
        ASSERT_EQ(exec("savepoint t;"), SQLITE_OK);
        const int rc = exec(k.sql);
        EXPECT_EQ(rc != SQLITE_OK, k.statementFails) << sqlite3_errmsg(raw);
        if (k.statementFails) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(raw));
            EXPECT_TRUE(message.startsWith(QStringLiteral("строк")) ||
                        message.startsWith(QStringLiteral("границ")))
                << message.toStdString();
        }
        const CDbStatus s = CMapWriter::checkBounds(raw);
        EXPECT_EQ(s.ok(), k.inBounds) << s.message.toStdString();
        // Refused with a cause the update's message can name.
        if (!s.ok()) {
            EXPECT_EQ(s.cause(), s.message);
        }
        ASSERT_EQ(exec("rollback to t; release t;"), SQLITE_OK);
    }
    sqlite3_close(raw);
}

TEST(MapRows, CoarseZoomsKeepFewerPointsAndTinyThingsAreLeftOut) {
    using namespace MapModel;
    Feature road{7, Road, Primary, QStringLiteral("Лиговский проспект"), {}};
    // A gently bending road of 200 points over about 2 km.
    for (int i = 0; i < 200; ++i)
        road.points.push_back(fromLatLon(59.9 + i * 0.0001, 30.3 + 0.00002 * ((i * 37) % 11)));
    const auto rows = CMapWriter::rowsOf(road);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().minZoom, kMinZoom);
    EXPECT_EQ(rows.back().maxZoom, kMaxZoom);
    EXPECT_LT(rows.front().points.size(), rows.back().points.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].id / 4, 7);
    // A post of a fifth of a metre is drawn at no zoom.
    Feature shed{8, Building, 0, {}, {}};
    const Point c = fromLatLon(59.9, 30.3);
    const double m = 1.0 / 1.0e8;
    shed.points = {c, {c.x + m, c.y}, {c.x + m, c.y + m}, {c.x, c.y + m}, c};
    EXPECT_TRUE(CMapWriter::rowsOf(shed).empty());
}

TEST(MapRows, PointsSurviveTheirEncoding) {
    using namespace MapModel;
    const std::vector<Point> points = {fromLatLon(59.93, 30.36), fromLatLon(-33.9, 151.2),
                                       fromLatLon(59.9301, 30.3601)};
    const QByteArray blob = encode(points);
    std::vector<Point> back;
    decode(blob.constData(), static_cast<int>(blob.size()), [&](std::int64_t x, std::int64_t y) {
        back.push_back({static_cast<double>(x) / kGrid, static_cast<double>(y) / kGrid});
    });
    ASSERT_EQ(back.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(back[i].x, points[i].x, 1e-9);
        EXPECT_NEAR(back[i].y, points[i].y, 1e-9);
    }
}

} // namespace

// A street that bends all along (a quarter of a circle, no straight piece
// as long as its name) is named along its curve from zoom 14: the name's
// letters stand on the street, inside the picture, and turn with it. A
// street that doubles back at once gets no name.
TEST(MapCurvedNames, AGentlyBentStreetIsNamedAlongItsCurve) {
    CTestEnv env;
    CFixtureCity city(env.dataDir());
    using namespace MapModel;
    const QString arcName = QStringLiteral("Kurvenstraße");
    const QString zigName = QStringLiteral("Zickzackweg");
    Feature arc{1, Road, Secondary, arcName, {}};
    // 600 m round a centre 600 m south-west of the view's middle, every 5 degrees.
    for (int deg = 0; deg <= 90; deg += 5) {
        const double a = deg * std::numbers::pi / 180;
        arc.points.push_back(
            MapFixture::at(-0.0054 + 0.0054 * std::sin(a), -0.0108 + 0.0108 * std::cos(a)));
    }
    Feature zig{2, Road, Secondary, zigName, {}};
    for (int i = 0; i < 12; ++i)
        zig.points.push_back(MapFixture::at(0.003 + (i % 2) * 0.0004, 0.004 + i * 0.0001));
    QString error;
    ASSERT_TRUE(CMapWriter::write(city.dbPath(), {arc, zig}, &error)) << error.toStdString();
    CDatabase db;
    ASSERT_TRUE(db.open(city.dbPath()));
    const CMapRenderer renderer(db);
    for (const int zoom : {14, 15}) {
        SCOPED_TRACE(zoom);
        CMapView view = CMapView::around(MapFixture::kLat - 0.0015, MapFixture::kLon - 0.003, zoom,
                                         {240, 217}, 1);
        view.marker = false;
        CMapRenderer::Drawn drawn;
        const QImage image = renderer.render(view, &drawn);
        EXPECT_FALSE(names(drawn.streets).contains(zigName));
        ASSERT_TRUE(names(drawn.streets).contains(arcName))
            << names(drawn.streets).join(',').toStdString();
        const CMapRenderer::Label label = drawn.streets[names(drawn.streets).indexOf(arcName)];
        EXPECT_TRUE(QRectF(0, 0, 240, 217).contains(label.box));
        // Written in the label's colour somewhere inside its box.
        int ink = 0;
        for (int y = static_cast<int>(label.box.top()); y < label.box.bottom(); ++y)
            for (int x = static_cast<int>(label.box.left()); x < label.box.right(); ++x)
                ink += near(image.pixel(x, y), CMapStyle::kLabel, 40) ? 1 : 0;
        EXPECT_GT(ink, 0);
        // A curve's name takes a box taller than one line of text.
        EXPECT_GT(label.box.height(), 1.5 * CMapStyle::kStreetFont);
    }
}
