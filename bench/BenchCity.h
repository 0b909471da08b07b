#pragma once

#include "data/DbStatus.h"

#include <QString>

class CDatabase;

// The large city the benchmarks run on: ZORVIK_BENCH_CITY, or a folder of
// the build, made once with this build's zorvik-gen.
namespace CBenchCity {
inline constexpr int kFilials = 300000;
QString folder();
// Makes the city when the folder has none; false when it cannot.
bool ensure(const QString& folder);
// Makes the city when needed, opens it in db with st.db and local.db
// attached; false (with a message) when it cannot.
bool open(CDatabase& db);
// A step of a benchmark's setting up that must succeed: a run on a city
// that failed to read or write would measure nothing. Ends the program
// with what failed.
void must(const CDbStatus& status, const char* what);
void must(bool done, const char* what);
} // namespace CBenchCity
