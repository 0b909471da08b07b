#pragma once

#include "data/MapModel.h"

#include <array>
#include <vector>

namespace osmium {
class Area;
class TagList;
class Way;
} // namespace osmium
struct OsmObject;

// What the street map keeps of an extract: roads with their class and
// name, buildings, water, parks and forests, railways (from the ways) and
// the stations; and the water, parks, forests and buildings mapped as
// multipolygon relations, one area per outer ring, a lake's islands cut out
// of it. Street names are written as the card writes them.
namespace COsmMapExtract {
void way(const osmium::Way& way, std::vector<MapModel::Feature>* out);
// The areas of an assembled multipolygon relation.
void area(const osmium::Area& area, std::vector<MapModel::Feature>* out);
// Whether a multipolygon with these tags is drawn as an area.
bool isArea(const osmium::TagList& tags);
// Whether a way with these tags is a road the map draws (a street when named).
bool isStreet(const osmium::TagList& tags);
void stations(const std::vector<OsmObject>& stations, std::vector<MapModel::Feature>* out);
// Leaves out the features that lie wholly outside the box (west, south,
// east, north, in degrees); those that cross its edge are kept whole.
void cut(const std::array<double, 4>& box, std::vector<MapModel::Feature>* features);
} // namespace COsmMapExtract
