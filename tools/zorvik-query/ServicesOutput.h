#pragma once

#include "data/DbStatus.h"

#include <QString>

class CDatabase;

// The city information page as zorvik-query --services prints it: each
// framed entry of the page (its section, numbered from 1 in page order),
// the service's name, and each telephone as the page shows it and as its
// dial button dials it.
namespace CServicesOutput {
// One tab-separated line per telephone: section, name, shown, dialled; a
// service without a telephone is one line with the last two fields empty.
// Or, as JSON, an array of objects with section, name and telephones (each
// an object with shown and dialled). "dialled" is empty for a stored text
// that is no number, which the page never dials. `out` gets the text and
// `services` the number of entries; a read that failed gives its status.
CDbStatus print(CDatabase& db, bool json, QString& out, qsizetype& services);
} // namespace CServicesOutput
