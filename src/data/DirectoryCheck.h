#pragma once

#include "data/DbStatus.h"

#include <QStringList>

class CDatabase;

// Whether the open directory holds every table and column the program
// reads, each of the right kind: the full-text tables full-text, the others
// plain tables (not views), no trigger on any of them, and a list table in
// st.db for every rubric and sub-rubric. A directory that fails would show
// empty pages or rows without names instead of saying what is wrong.
struct CDirectoryCheck {
    CDbStatus read;      // not ok: the check itself could not read the files
    QStringList missing; // what is missing or of the wrong kind, by name

    bool ok() const { return read.ok() && missing.isEmpty(); }

    static CDirectoryCheck run(CDatabase& db);
};
