#include "BuildingIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// The finest grid's cell: about 220 by 220 metres in a northern city.
constexpr double kCellLat = 0.002;
constexpr double kCellLon = 0.004;
// Grid 17's cell is wider than the earth, so every bounds fits on it.
constexpr int kGrids = 18;

} // namespace

CBuildingIndex::Cell CBuildingIndex::cellOf(int grid, double lat, double lon) {
    const double scale = std::ldexp(1.0, grid);
    return {grid, static_cast<int>(std::floor(lat / (kCellLat * scale))),
            static_cast<int>(std::floor(lon / (kCellLon * scale)))};
}

void CBuildingIndex::add(int building, double minLat, double minLon, double maxLat, double maxLon) {
    for (int grid = 0; grid < kGrids; ++grid) {
        const auto [g0, row0, col0] = cellOf(grid, minLat, minLon);
        const auto [g1, row1, col1] = cellOf(grid, maxLat, maxLon);
        if (row1 - row0 > 1 || col1 - col0 > 1)
            continue;
        for (int row = row0; row <= row1; ++row)
            for (int col = col0; col <= col1; ++col)
                m_cells[{grid, row, col}].push_back(building);
        m_grids |= 1U << grid;
        return;
    }
}

std::vector<int> CBuildingIndex::near(double lat, double lon) const {
    std::vector<int> found;
    for (int grid = 0; grid < kGrids; ++grid) {
        if ((m_grids & (1U << grid)) == 0)
            continue;
        const auto it = m_cells.find(cellOf(grid, lat, lon));
        if (it != m_cells.end())
            found.insert(found.end(), it->second.begin(), it->second.end());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<int> CBuildingIndex::within(double minLat, double minLon, double maxLat,
                                        double maxLon) const {
    std::vector<int> found;
    for (int grid = 0; grid < kGrids; ++grid) {
        if ((m_grids & (1U << grid)) == 0)
            continue;
        const auto [g0, row0, col0] = cellOf(grid, minLat, minLon);
        const auto [g1, row1, col1] = cellOf(grid, maxLat, maxLon);
        // Row by row, only the cells that hold something are visited, so a
        // box as wide as a country costs what its filled cells cost.
        for (int row = row0; row <= row1; ++row)
            for (auto it = m_cells.lower_bound({grid, row, col0});
                 it != m_cells.end() && it->first <= Cell{grid, row, col1}; ++it)
                found.insert(found.end(), it->second.begin(), it->second.end());
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::size_t CBuildingIndex::entries() const {
    std::size_t n = 0;
    for (const auto& [cell, buildings] : m_cells)
        n += buildings.size();
    return n;
}
