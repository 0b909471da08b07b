#!/usr/bin/env bash
# Installs what is missing, checks the format of the C++ files, then builds
# and runs every test twice: a plain build, and one under AddressSanitizer
# (with LeakSanitizer) and UndefinedBehaviorSanitizer; then runs each fuzz
# target briefly over its seed corpus. The lint (scripts/lint.sh) and
# ThreadSanitizer (scripts/tsan.sh) checks are too slow for every run and have
# their own scripts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

"$root/scripts/deps.sh"
"$root/scripts/format.sh"

run_suite() {
    local dir="$1"
    shift
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# No debug information in the plain suite, and only line tables under the
# sanitizers (enough for their stack traces): both compile and link much
# faster on a small machine.
run_suite "$root/build-test" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0
run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DZORVIK_SANITIZE=ON
# Each fuzz target for a few seconds over its seed corpus: an input that
# once crashed stays in the corpus, so the crash cannot come back unseen.
"$root/scripts/fuzz.sh" --smoke 5
