#pragma once

#include "listing/OneBoxQuery.h"

#include <QString>

// The one search box's rows as zorvik-query --text prints them, in the
// page's order: kind, id, name, address (filials and telephones) and the
// detail (the house of a street, the number of a telephone), tab-separated;
// or, as JSON, an array of objects with those names. `note` gets what was
// searched instead of the text when it found nothing as typed.
namespace CBoxOutput {
COneBoxResult print(CDatabase& db, const QString& text, int limit, bool json, QString& out,
                    QString& note);
} // namespace CBoxOutput
