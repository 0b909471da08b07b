#!/usr/bin/env bash
# clang-tidy with the project's .clang-tidy over every C++ source of the tree
# (src, tools, tests, bench), on the compile commands of a build folder.
# A finding fails it. About as long as a build, so not part of
# scripts/test.sh: run it before pushing.
#
#   scripts/lint.sh [file regex]     (default: every source)
#   scripts/lint.sh --changed        the C++ files changed since a base (below)
#   ZORVIK_LINT_BUILD   build folder (default: build-test, configured if absent)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
scope='^'"$root"'/(src|tools|tests|bench)/(?!support/layering/)'

# --changed: the base is the merge-base with origin/main when there is one
# and it is not this commit itself (a branch on a developer's tree or a pull
# request), else the previous commit (main, or a clone without origin/main).
# Files differ from the base in the working tree, uncommitted and untracked
# ones included; a changed header stands for the .cpp beside it. A clone with
# no previous commit (shallow, depth 1) has no base: every file counts.
# No changed C++ file: nothing to lint, and the lint passes at once.
if [ "${1:-}" = "--changed" ]; then
    cd "$root"
    head="$(git rev-parse HEAD)"
    base="$(git merge-base HEAD origin/main 2>/dev/null || true)"
    if [ -z "$base" ] || [ "$base" = "$head" ]; then
        base="$(git rev-parse --verify --quiet 'HEAD~1^{commit}' || true)"
    fi
    if [ -n "$base" ]; then
        changed="$(
            git diff --name-only --diff-filter=d "$base" --
            git ls-files --others --exclude-standard
        )"
    else
        changed="$(git ls-files)"
    fi
    files=()
    declare -A seen=()
    while IFS= read -r f; do
        case "$f" in
        tests/support/layering/*) continue ;;
        src/*.h | tools/*.h | tests/*.h | bench/*.h) f="${f%.h}.cpp" ;;
        src/*.cpp | tools/*.cpp | tests/*.cpp | bench/*.cpp) ;;
        *) continue ;;
        esac
        if [ -f "$f" ] && [ -z "${seen[$f]:-}" ]; then
            seen[$f]=1
            files+=("$(printf '%s' "$f" | sed 's/[][\.*^$+?(){}|]/\\&/g')")
        fi
    done < <(printf '%s\n' "$changed" | sort -u)
    if [ ${#files[@]} -eq 0 ]; then
        echo "lint.sh: no changed C++ file"
        exit 0
    fi
    set -- "^$root/($(
        IFS='|'
        echo "${files[*]}"
    ))\$"
    echo "lint.sh: ${#files[@]} changed C++ file(s)"
fi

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
# The layering fixtures are meant not to build. The build's compiler is GCC:
# a GCC-only warning switch of a file is no finding of clang's.
"$tidy" -p "$build" -quiet -j 2 -extra-arg=-Wno-unknown-warning-option "${1:-$scope.*\\.cpp\$}"
