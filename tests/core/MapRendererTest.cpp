// The street map drawn from a small fixture: where things land, what is
// written at which zoom, that nothing leaves the picture, and that scale 2
// is the same ground in twice the detail.

#include "core/MapRenderer.h"
#include "FixtureCity.h"
#include "MapFixture.h"
#include "TestEnv.h"
#include "core/MapStyle.h"
#include "data/Database.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using MapFixture::kLat;
using MapFixture::kLon;

// Compares red, green and blue one by one and leaves alpha out. The tolerance is inclusive: at 12,
// a channel of 200 matches 188 to 212.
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
    // unit() is the map distance one pixel covers, so dividing by it turns the offset from the
    // centre into pixels, and half the size moves the origin to the corner. The cast drops the
    // fraction: in a 240x217 picture the centre falls at (120, 108.5) and gives pixel (120, 108).
    const MapModel::Point p = MapFixture::at(dLat, dLon);
    return QPoint(static_cast<int>((p.x - v.centre.x) / v.unit() + v.size.width() / 2.0),
                  static_cast<int>((p.y - v.centre.y) / v.unit() + v.size.height() / 2.0));
}

class MapRendererTest : public ::testing::Test {
protected:
    // Only the city file is made here. The map is added by withMap(), so a test that leaves that
    // call out gets a directory without one.
    void SetUp() override {
        CFixtureCity city(env.dataDir());
        path = city.dbPath();
    }
    void withMap(double shift = 0) {
        // The map goes into the file before db opens it. A failed ASSERT leaves only this helper,
        // not the test that called it.
        MapFixture::write(path, shift);
        ASSERT_TRUE(db.open(path));
    }
    QImage draw(int zoom, QSize size = {240, 217}, int scale = 1,
                CMapRenderer::Drawn* drawn = nullptr) {
        // A new renderer for each picture, so nothing held in one carries over to the next. The
        // scale does not enlarge the size: for scale 2 the caller passes the doubled size too.
        CMapRenderer r(db);
        return r.render(CMapView::around(kLat, kLon, zoom, size, scale), drawn);
    }

    // Members are destroyed in reverse order, so db goes before env, whose folder holds its file.
    CTestEnv env;
    QString path;
    CDatabase db;
};

TEST_F(MapRendererTest, MarkerAtTheCentreStreetNamesFromZoom15AndNothingOutside) {
    withMap();
    // One zoom on each side of 15, where street names begin.
    for (int zoom : {13, 16}) {
        SCOPED_TRACE(zoom);
        CMapRenderer::Drawn drawn;
        const QImage image = draw(zoom, {240, 217}, 1, &drawn);
        ASSERT_EQ(image.size(), QSize(240, 217));
        EXPECT_TRUE(drawn.ok);
        EXPECT_GT(drawn.rows, 0);
        EXPECT_TRUE(near(image.pixel(120, 108), CMapStyle::kMarker));
        const QRectF inside(0, 0, 240, 217);
        // contains() with a rectangle needs the whole of it inside, so a label cut by the edge
        // fails as well.
        EXPECT_TRUE(inside.contains(drawn.marker));
        for (const auto& l : drawn.streets + drawn.stations)
            EXPECT_TRUE(inside.contains(l.box)) << l.text.toStdString();
        if (zoom >= 15) {
            EXPECT_TRUE(names(drawn.streets).contains(QString::fromUtf8(MapFixture::kAcross)));
            EXPECT_TRUE(names(drawn.stations).contains(QString::fromUtf8(MapFixture::kStation)));
        } else {
            // Only street names are ruled out below 15; the test leaves station names open there.
            EXPECT_TRUE(drawn.streets.isEmpty());
        }
    }
}

TEST_F(MapRendererTest, WaterBuildingsAndRoadsWhereTheyStand) {
    withMap();
    // Must be the same view that draw(16) builds, or pixelOf() would point at the wrong pixels.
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
    // Samples every fifth pixel, 48 across and 43 down, 2064 in all, against the doubled position
    // in the larger picture. More than 90 percent must agree, so at least 1858; the rest may
    // differ, since finer detail changes edges.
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
    // Both lists are indexed together, which the ASSERT above makes possible by stopping the test
    // when the names differ in number or order.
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
    // Rendering without a map still returns a picture in the land colour; drawn.ok is what tells
    // the caller that no map was there.
    const QImage image = r.render(CMapView::around(kLat, kLon, 15, {100, 80}, 1), &drawn);
    EXPECT_FALSE(drawn.ok);
    EXPECT_TRUE(near(image.pixel(5, 5), CMapStyle::kLand));
}

TEST_F(MapRendererTest, TheMapCoversItsOwnGroundOnly) {
    withMap();
    CMapRenderer r(db);
    EXPECT_TRUE(r.hasMap());
    EXPECT_TRUE(r.covers(kLat + 0.0005, kLon + 0.005));
    // Half a degree of latitude is some 55 km, far outside the fixture's few streets.
    EXPECT_FALSE(r.covers(kLat + 0.5, kLon));
    EXPECT_FALSE(r.covers(0, 0));
}

TEST(MapRows, CoarseZoomsKeepFewerPointsAndTinyThingsAreLeftOut) {
    using namespace MapModel;
    Feature road{7, Road, Primary, QStringLiteral("Лиговский проспект"), {}};
    // A gently bending road of 200 points over about 2 km.
    for (int i = 0; i < 200; ++i)
        road.points.push_back(fromLatLon(59.9 + i * 0.0001, 30.3 + 0.00002 * ((i * 37) % 11)));
    // The points lie about 11 m apart and swing sideways by up to about 11 m, so a coarse zoom has
    // bends to drop while a fine one keeps them.
    const auto rows = CMapWriter::rowsOf(road);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().minZoom, kMinZoom);
    EXPECT_EQ(rows.back().maxZoom, kMaxZoom);
    EXPECT_LT(rows.front().points.size(), rows.back().points.size());
    // Up to four rows can share a feature, because the id divided by 4 gives it back: 28 to 31 all
    // give 7.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].id / 4, 7);
    // A post of a fifth of a metre is drawn at no zoom.
    Feature shed{8, Building, 0, {}, {}};
    const Point c = fromLatLon(59.9, 30.3);
    const double m = 1.0 / 1.0e8;
    // The ring is closed: its first corner comes again as the fifth point.
    shed.points = {c, {c.x + m, c.y}, {c.x + m, c.y + m}, {c.x, c.y + m}, c};
    EXPECT_TRUE(CMapWriter::rowsOf(shed).empty());
}

TEST(MapRows, PointsSurviveTheirEncoding) {
    using namespace MapModel;
    // The middle point lies in the other hemisphere, so the encoding has to carry a large step
    // away and back as well as a small difference.
    const std::vector<Point> points = {fromLatLon(59.93, 30.36), fromLatLon(-33.9, 151.2),
                                       fromLatLon(59.9301, 30.3601)};
    const QByteArray blob = encode(points);
    std::vector<Point> back;
    // decode() hands over whole grid steps; dividing by kGrid brings them back to map coordinates,
    // with the rounding to the grid as the only loss allowed.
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
