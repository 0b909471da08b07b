#pragma once

#include "data/DirectoryModel.h"
#include "data/MapModel.h"

#include <cstdint>
#include <vector>

// The sample city's street map: each street a line through the places of
// its filials, named as the directory names it, with houses along both
// sides; the filials move onto their own street's houses. The gulf, a few
// parks and the metro stations complete the plan.
namespace CCityMap {
std::vector<MapModel::Feature> plan(DirCity& city, std::uint64_t seed);
}
