#pragma once

#include "data/MapModel.h"
#include "data/MapWriter.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

// A small street map around one point: two named streets crossing there,
// a house at the north-east corner of the crossing, a river with its bank
// to the south and an underground station to the north-west.
namespace MapFixture {

inline constexpr double kLat = 59.93;
inline constexpr double kLon = 30.36;
inline const char* const kAcross = "Садовая улица";  // west to east
inline const char* const kAlong = "Гороховая улица"; // south to north
inline const char* const kStation = "Сенная площадь";

inline MapModel::Point at(double dLat, double dLon) {
    return MapModel::fromLatLon(kLat + dLat, kLon + dLon);
}

// The street across the map can be moved north by shiftLat degrees.
inline std::vector<MapModel::Feature> features(double shiftLat = 0) {
    using namespace MapModel;
    std::vector<Feature> f;
    Feature across{1, Road, Secondary, QString::fromUtf8(kAcross), {}};
    for (double dLon : {-0.006, -0.0025, -0.0003, 0.0003, 0.0025, 0.006})
        across.points.push_back(at(shiftLat, dLon));
    f.push_back(across);
    Feature along{2, Road, Residential, QString::fromUtf8(kAlong), {}};
    for (double dLat : {-0.003, -0.001, -0.0003, 0.0003, 0.001, 0.003})
        along.points.push_back(at(dLat, 0));
    f.push_back(along);
    f.push_back({3,
                 Building,
                 0,
                 {},
                 {at(0.0003, 0.0006), at(0.0003, 0.0012), at(0.0006, 0.0012), at(0.0006, 0.0006),
                  at(0.0003, 0.0006)}});
    f.push_back({4,
                 Water,
                 0,
                 {},
                 {at(-0.0008, -0.01), at(-0.0008, 0.01), at(-0.0011, 0.01), at(-0.0011, -0.01),
                  at(-0.0008, -0.01)}});
    f.push_back({5,
                 Waterway,
                 River,
                 QStringLiteral("Фонтанка"),
                 {at(-0.00095, -0.01), at(-0.00095, 0.01)}});
    f.push_back({6, Station, 0, QString::fromUtf8(kStation), {at(0.0008, -0.0012)}});
    return f;
}

inline void write(const QString& dbPath, double shiftLat = 0) {
    QString error;
    ASSERT_TRUE(CMapWriter::write(dbPath, features(shiftLat), &error)) << error.toStdString();
}

} // namespace MapFixture
