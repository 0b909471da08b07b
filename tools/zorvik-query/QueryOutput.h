#pragma once

#include "data/Database.h"
#include "listing/DbZapis.h"

#include <QDateTime>
#include <QString>

// The rows of a search as zorvik-query prints them: tab-separated lines that
// a script can split on tabs and line ends whatever the names hold, or JSON.
namespace CQueryOutput {
// A text as one tab-separated field: backslash, tab, line feed and carriage
// return written as \\, \t, \n and \r, so a field never breaks its line.
QString tsvField(const QString& text);
// rate, vip, filial id, name and address, ending with a line feed; or the
// read that failed, so that no half-read row is printed.
[[nodiscard]] CDbValue<QString> tsvLine(CDatabase& db, CDbZapis& row);
// An array of objects with rate, vip, filial_id, name, address, telephones
// and hours (text, short, days from Monday), ending with a line feed; or
// the first read that failed.
// Each also has open (true, false, null for unknown hours) and status (the
// card's line, empty when unknown) at the local time given.
[[nodiscard]] CDbValue<QString> json(CDatabase& db, CDbZapisArray& rows, const QDateTime& at);
} // namespace CQueryOutput
