#pragma once

#include <map>
#include <tuple>
#include <vector>

// Finds the buildings whose outline's bounds may hold a point. A building is
// filed on the finest of a ladder of grids (each cell twice the last one's
// side) on which its bounds cover at most two cells each way, so an outline
// drawn over half a country costs four cells, as a house does, instead of
// millions.
class CBuildingIndex {
public:
    // Bounds in degrees, inside the earth's ranges.
    void add(int building, double minLat, double minLon, double maxLat, double maxLon);

    // The buildings filed in the cells that hold the point, lowest number
    // first; the caller checks their outlines.
    std::vector<int> near(double lat, double lon) const;

    // The buildings filed in the cells that meet the box, each once, lowest
    // number first; the caller measures how near they are.
    std::vector<int> within(double minLat, double minLon, double maxLat, double maxLon) const;

    // How many cells hold a building (one building may lie in up to four).
    std::size_t entries() const;

private:
    using Cell = std::tuple<int, int, int>; // grid, row, column
    static Cell cellOf(int grid, double lat, double lon);

    std::map<Cell, std::vector<int>> m_cells;
    unsigned m_grids = 0; // bit k: some building is filed on grid k
};
