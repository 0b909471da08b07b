#pragma once

#include "data/DbStatus.h"

class CDatabase;

// Where a filial stands: coord_x is the latitude, coord_y the longitude. A
// missing row or NULL column reads as 0.
struct CMapCoords {
    static constexpr const char* kSql =
        "select b.coord_x, b.coord_y from filial_sprav a inner join coord_sprav b on "
        "(a.coord_id = b.coord_id) where filial_id = %d;";

    double x = 0;
    double y = 0;
    // A read that failed leaves both 0 and says why here.
    CDbStatus status;

    static CMapCoords load(CDatabase& db, int filialId);
    // No row, or both coordinates 0: there is nothing to show. One of them
    // 0 is a real place on the equator or the prime meridian.
    bool missing() const { return x == 0 && y == 0; }
};
