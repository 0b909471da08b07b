#pragma once

#include "data/DirectoryModel.h"

#include <QString>

// What a directory precomputes for the lists and the rubricator, the same
// whoever fills the city: member counts, the letter index of a rubric and the
// three sort ranks of every filial.
namespace CDirectoryRanks {
// Alphabetical order as a reader expects it: case folded, Ё beside Е.
QString sortKey(const QString& text);
// Order as a reader expects it of names with numbers: folded as sortKey,
// and each run of digits compared by its value, so "6-я линия" comes before
// "16-я линия", house "9" before "10" and "2к2" before "2к10". Negative,
// zero or positive as a is before, equal to or after b.
int naturalCompare(const QString& a, const QString& b);
// The rubricator's letter index: the first character of every word of three
// or more characters (or starting with a digit), upper-cased, each once:
// "Бани и сауны" gives "БС".
QString letterIndex(const QString& name);
// filial_count of every rubric and sub-rubric from the filials' ratings and
// memberships.
void countMembers(DirCity& city);
// addr_seq, metro_seq and addr_metro_seq: by street, house and korpus, in
// natural order (naturalCompare); by
// metro station and name; by station, then address. Filials without a street
// or a station come last in their order; ties end on the name and the id, so
// every rank is distinct.
void rankFilials(DirCity& city);
} // namespace CDirectoryRanks
