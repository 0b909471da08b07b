#pragma once

#include <QStringList>

class CDatabase;

// The statements of a database update that bring the street map of the old
// directory (attached as "o") to the new one (main): the changed features
// and their index rows, the map's box, or the whole map when the old
// directory has none.
namespace CMapUpdate {
bool statements(CDatabase& db, QStringList* out);
}
