#pragma once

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
} // namespace CBenchCity
