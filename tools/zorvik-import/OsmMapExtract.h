#pragma once

#include "data/MapModel.h"

#include <vector>

namespace osmium {
class Way;
}
struct OsmObject;

// What the street map keeps of an extract: roads with their class and
// name, buildings, water, parks and forests, railways (from the ways) and
// the underground stations. Multipolygon relations are not assembled: a
// river drawn only as one shows as its waterway line.
namespace COsmMapExtract {
void way(const osmium::Way& way, std::vector<MapModel::Feature>* out);
void stations(const std::vector<OsmObject>& stations, std::vector<MapModel::Feature>* out);
} // namespace COsmMapExtract
