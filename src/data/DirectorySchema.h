#pragma once

#include <QString>

// The tables of the three directory files, as the program, the sample city
// generator and the OpenStreetMap import create them. The full-text tables
// stay FTS3: FTS4 reads "^" in a MATCH text as "first word of the column",
// and the name search sends the "^" that names store for an apostrophe.
// Prefix is "" inside the file itself, or a schema name with its dot ("l.",
// "st.") over the session's connection.
namespace CDirectorySchema {
QString mainTablesSql();
QString mainIndexesSql();
// The names and keywords folded for searching (CTextFold), beside the shown
// ones and with their rowids: what the name and keyword searches match
// where a directory has them.
QString foldTablesSql();
QString localTablesSql(const QString& prefix = {});
// Where each filial came from (an OpenStreetMap object, "n123" or "w45"), so
// that an update from newer data keeps the filial's id. The program reads it
// nowhere; only directories made from outside data have it.
QString sourceTableSql();
// The city's name and the date of its data, one row; directories from
// before it have no such table and the about box names neither.
QString aboutTableSql();
// The language of a directory's names and the country whose forms its
// addresses and telephones take; older directories have none and are
// Russian.
QString localeTableSql();
// The working hours as numbers a program can ask "open at 19:30 on
// Saturday?" (DirHours); directories from before it have no such table and
// show no status.
QString hoursTableSql();
QString hoursIndexSql();
// One numbered list table: family "rubrika" or "podrubrika".
QString staticTableSql(const QString& prefix, const QString& family, int id);
// Its filial_id index, made after the rows: the rating updates find a
// filial's row in every list through it.
QString staticIndexSql(const QString& prefix, const QString& family, int id);
} // namespace CDirectorySchema
