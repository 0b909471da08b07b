#pragma once

#include <QString>
#include <QStringList>

// The database update that turns one directory into another: for every
// table of test.db, the rows of each key (a filial, an organisation, a
// rubric...) that differ are deleted and written again; every list table of
// st.db that differs is emptied and filled again in its row order, new ones
// are created and vanished ones dropped. Rows go several to a statement, so
// that the update dialog's pause per statement stays short. The statements
// name the list tables through "st.", which the program has attached.
namespace CUpdateWriter {
// The statements; false with a message when a directory cannot be read.
bool statements(const QString& oldDir, const QString& newDir, QStringList* out, QString* error);
// Writes the update file (count line, then the statements) under a
// temporary name and renames it into place.
bool write(const QString& oldDir, const QString& newDir, const QString& file, int* count,
           QString* error);
} // namespace CUpdateWriter
