#!/usr/bin/env bash
# Installs what is missing and checks the format of the C++ files; builds
# what a user builds (run.sh's release tree), starts it on the demo city and
# makes the Debian package from it; then builds and runs every test twice: a
# plain build, and one under AddressSanitizer (with LeakSanitizer) and
# UndefinedBehaviorSanitizer; then runs each fuzz target briefly over its
# seed corpus. Our own builds here treat warnings as errors; the user's
# does not. The lint runs on the C++ files changed since a base only (the
# merge-base with origin/main, else the previous commit: scripts/lint.sh
# --changed); the lint of the whole tree (scripts/lint.sh) and
# ThreadSanitizer (scripts/tsan.sh) are too slow for every run and have
# their own scripts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

"$root/scripts/deps.sh"
"$root/scripts/format.sh"

started=$SECONDS
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# What a user gets from run.sh and from the package, built the same way.
"$root/scripts/release-build.sh" "$root/build-release"
"$root/scripts/first-page.sh" "$root/build-release"
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen bash "$root/tests/package/check_package.sh" \
    cpack "$root/build-release/CPackConfig.cmake"

run_suite() {
    local dir="$1"
    shift
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "${launcher[@]}" "$@" \
        >/dev/null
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
# On the plain build's compile commands; no changed C++ file passes at once.
"$root/scripts/lint.sh" --changed
run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DZORVIK_SANITIZE=ON
# Each fuzz target for a few seconds over its seed corpus: an input that
# once crashed stays in the corpus, so the crash cannot come back unseen.
"$root/scripts/fuzz.sh" --smoke 5
echo "test.sh: all passed in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
