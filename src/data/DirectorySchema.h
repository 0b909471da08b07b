#pragma once

#include <QString>

// The tables of the three directory files, as the program, the sample city
// generator and the OpenStreetMap import create them. The name and keyword
// full-text tables carry prefix indexes of 1, 2, 3, 4 and 6 bytes: one to
// three letters of a Latin or a Cyrillic (two-byte) word, which the searches
// as you type ask for most. Prefix is "" inside the file itself, or a
// schema name with its dot ("l.", "st.") over the session's connection.
namespace CDirectorySchema {
QString mainTablesSql();
QString mainIndexesSql();
QString localTablesSql(const QString& prefix = {});
// Where each filial came from (an OpenStreetMap object, "n123" or "w45"), so
// that an update from newer data keeps the filial's id. The program reads it
// nowhere; only directories made from outside data have it.
QString sourceTableSql();
// One numbered list table: family "rubrika" or "podrubrika".
QString staticTableSql(const QString& prefix, const QString& family, int id);
// Its filial_id index, made after the rows: the rating updates find a
// filial's row in every list through it.
QString staticIndexSql(const QString& prefix, const QString& family, int id);
} // namespace CDirectorySchema
