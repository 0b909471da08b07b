// The sample city's street map: its streets carry the directory's street
// names and every filial with a street stands beside its own street.

#include "CityGenerator.h"
#include "data/Database.h"
#include "data/MapReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Turns one unit of the map's coordinates into metres at a latitude: one unit spans the whole
// equator, 40075016.686 m, and shrinks with the cosine. At 60 degrees it is about 20037508 m, so
// 60 m there is about 0.000003 of a unit.
double metresPerUnit(double lat) {
    return 40075016.686 * std::cos(lat * std::numbers::pi / 180.0);
}

// Projects p on the line through a and b and clamps t to 0..1, so a point past an end is measured
// to that end. With a (0,0), b (10,0) and p (13,4), t is 130/100, clamped to 1, and the distance
// is 5.
double toSegment(const MapModel::Point& p, const MapModel::Point& a, const MapModel::Point& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The squared length, which is what the dot product must be divided by to give t. Where a and
    // b coincide it is 0, and t stays 0 instead of dividing by it.
    const double len = dx * dx + dy * dy;
    const double t =
        len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

TEST(CityMap, FilialsStandBesideTheirOwnNamedStreets) {
    QTemporaryDir dir;
    CCityGenerator::Options options;
    options.outDir = dir.path();
    options.filials = 1500;
    CCityGenerator gen(options);
    QString error;
    ASSERT_TRUE(gen.run(&error)) << error.toStdString();

    CDatabase db;
    ASSERT_TRUE(db.open(QDir(dir.path()).filePath(QStringLiteral("test.db"))));
    const CMapReader map(db);
    ASSERT_TRUE(map.hasMap());
    int checked = 0;
    EXPECT_TRUE(
        db.read(QByteArray(
                    "select c.coord_x, c.coord_y, s.street_name || ' ' || p.street_prefix_name "
                    "from filial_sprav f join coord_sprav c on (f.coord_id = c.coord_id) join "
                    "streets_sprav s on (f.street_id = s.street_id) join street_prefix_sprav p "
                    "on (s.street_prefix = p.street_prefix_id) where f.street_id >= 10 "
                    "order by f.filial_id limit 300;"),
                [&](const CDbRow& row) {
                    ++checked;
                    const double lat = row.toDouble(0);
                    const MapModel::Point at = MapModel::fromLatLon(lat, row.toDouble(1));
                    EXPECT_TRUE(map.covers(at));
                    const double unit = metresPerUnit(lat);
                    // Half the side of the search box, 60 m in map units: wider than the 30 m
                    // allowed below, so a street near enough to pass reaches into the box.
                    const double reach = 60 / unit;
                    // A whole unit, millions of metres: if no road of the right name is found, the
                    // check below fails.
                    double nearest = 1;
                    map.rows(QRectF(at.x - reach, at.y - reach, 2 * reach, 2 * reach), 17,
                             [&](const CMapReader::Row& r) {
                                 if (r.kind != MapModel::Road || !r.name ||
                                     QString::fromUtf8(r.name) != row.text(2))
                                     return true;
                                 std::vector<MapModel::Point> line;
                                 MapModel::decode(
                                     r.geom, r.geomSize, [&](std::int64_t x, std::int64_t y) {
                                         line.push_back({x / MapModel::kGrid, y / MapModel::kGrid});
                                     });
                                 // Written as i + 1 < size because the size is unsigned: an empty
                                 // or one-point line gives no segment.
                                 for (size_t i = 0; i + 1 < line.size(); ++i)
                                     nearest =
                                         std::min(nearest, toSegment(at, line[i], line[i + 1]));
                                 return true;
                             });
                    // Houses stand 24 m from the street's middle.
                    EXPECT_LT(nearest * unit, 30) << row.text(2).toStdString();
                })
            .ok());
    // Keeps the test from passing on a query that returns few rows or none.
    EXPECT_GT(checked, 100);
}

} // namespace
