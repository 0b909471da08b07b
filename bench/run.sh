#!/bin/sh
# Builds every benchmark in release mode, makes the large city on first use
# (zorvik-gen --filials 300000) and the synthetic extract of bench_import, and
# runs them one after another; then prints each search beside its raw
# sqlite3 floor.
#
#   bench/run.sh [benchmark options...]   (passed to every benchmark)
#   ZORVIK_BENCH_BUILD   build folder (default: build-bench in the source tree)
#   ZORVIK_BENCH_CITY    city folder (default: the build folder's bench/city300k)
#   ZORVIK_BENCH_ONLY    the benchmarks to run, space separated (default: all)
set -eu
SRC=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ZORVIK_BENCH_BUILD:-$SRC/build-bench}
ALL="bench_query bench_update bench_card bench_grid bench_list_pages bench_startup bench_tree bench_import"
BENCHES=${ZORVIK_BENCH_ONLY:-$ALL}
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVIK_BENCH=ON \
    -DZORVIK_TESTS=OFF >/dev/null
# shellcheck disable=SC2086
ninja -C "$BUILD" -j2 $BENCHES
export ZORVIK_BENCH_CITY="${ZORVIK_BENCH_CITY:-$BUILD/bench/city300k}"
for b in $BENCHES; do
    echo "== $b"
    "$BUILD/bench/$b" --benchmark_out="$BUILD/bench/$b.json" --benchmark_out_format=json "$@"
done
OUT="$BUILD/bench/bench_query.json"
case " $BENCHES " in *" bench_query "*) ;; *) exit 0 ;; esac
python3 - "$OUT" <<'PY'
import json, sys
# One figure per benchmark: the median when repetitions were asked for.
runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    name = b.get("run_name", b["name"])
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    if b.get("run_type") == "aggregate" or name not in runs:
        runs[name] = b
print("\n%-18s %12s %12s %6s %12s %12s %6s" % ("case", "ours wall", "raw wall", "ratio",
                                             "ours cpu", "raw cpu", "ratio"))
for name, b in runs.items():
    if not name.startswith("search/"):
        continue
    raw = runs.get("raw/" + name[len("search/"):])
    if raw:
        u = b["time_unit"]
        print("%-18s %9.3f %-2s %9.3f %-2s %6.2f %9.3f %-2s %9.3f %-2s %6.2f" % (
            name[7:], b["real_time"], u, raw["real_time"], u, b["real_time"] / raw["real_time"],
            b["cpu_time"], u, raw["cpu_time"], u, b["cpu_time"] / raw["cpu_time"]))
print("\n%-18s %12s %12s %6s   (in turns, medians)" % ("case", "ours", "raw", "ratio"))
for name, b in runs.items():
    if name.startswith("paired/"):
        print("%-18s %9.3f ms %9.3f ms %6.2f" % (name.split("/")[1], b["ours_ms"], b["raw_ms"], b["ratio"]))
PY
