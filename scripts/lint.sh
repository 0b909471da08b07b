#!/usr/bin/env bash
# clang-tidy with the project's .clang-tidy over every C++ source of the tree
# (src, tools, tests, bench), on the compile commands of a build folder.
# A finding fails it. About as long as a build, so not part of
# scripts/test.sh: run it before pushing.
#
#   scripts/lint.sh [file regex]     (default: every source)
#   ZORVIK_LINT_BUILD   build folder (default: build-test, configured if absent)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZORVIK_LINT_BUILD:-$root/build-test}"
tidy="$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)"
if [ -z "$tidy" ]; then
    echo "lint.sh: clang-tidy is not installed (scripts/deps.sh installs it)" >&2
    exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        >/dev/null
fi
# The sources include what moc writes, so moc runs first.
mapfile -t autogen < <(ninja -C "$build" -t targets all | sed -n 's/^\([A-Za-z0-9_.-]*_autogen\): phony$/\1/p')
[ ${#autogen[@]} -eq 0 ] || cmake --build "$build" -j2 --target "${autogen[@]}" >/dev/null
# The layering fixtures are meant not to build.
"$tidy" -p "$build" -quiet -j 2 "${1:-^$root/(src|tools|tests|bench)/(?!support/layering/).*\\.cpp\$}"
