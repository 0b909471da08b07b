#pragma once

#include <QString>

// The tables of the three directory files, as the program and the sample
// city generator create them. Prefix is "" inside the file itself, or a
// schema name with its dot ("l.", "st.") over the session's connection.
namespace CDirectorySchema {
QString mainTablesSql();
QString mainIndexesSql();
QString localTablesSql(const QString& prefix = {});
// One numbered list table: family "rubrika" or "podrubrika".
QString staticTableSql(const QString& prefix, const QString& family, int id);
} // namespace CDirectorySchema
