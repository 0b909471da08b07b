#include "map/MapCoords.h"

#include "data/Database.h"

CMapCoords CMapCoords::load(CDatabase& db, int filialId) {
    CMapCoords c;
    c.status = db.read(CDatabase::format(kSql, filialId), [&c](const CDbRow& row) {
        // Read as the C locale writes them, whatever the user's locale.
        if (row.count() > 0 && !row.isNull(0))
            c.x = row.text(0).toDouble();
        if (row.count() > 1 && !row.isNull(1))
            c.y = row.text(1).toDouble();
    });
    return c;
}
