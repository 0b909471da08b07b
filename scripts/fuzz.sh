#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in a build folder of their own and runs them.
#
#   scripts/fuzz.sh --list                 the targets
#   scripts/fuzz.sh TARGET SECONDS [ARGS]  builds, then fuzzes TARGET for
#                                          SECONDS (ARGS go to libFuzzer)
#   scripts/fuzz.sh --smoke SECONDS        builds, then runs every target for
#                                          SECONDS over its seed corpus
#
# The corpus grows in BUILD/corpus/TARGET (the seeds in fuzz/TARGET/corpus
# stay as they are); a finding is kept in BUILD/findings/TARGET, named in
# the output, and the script exits 1. BUILD is build-fuzz, or $ZORVIK_FUZZ_BUILD.
# Inputs' scratch files go to /dev/shm where it exists, or $ZORVIK_FUZZ_TMP.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZORVIK_FUZZ_BUILD:-$root/build-fuzz}"

targets() {
    local d
    for d in "$root"/fuzz/*/; do
        d="$(basename "$d")"
        [ -f "$root/fuzz/$d/$d.cpp" ] && echo "$d"
    done
}

usage() {
    sed -n '4,14p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

build_targets() {
    local cxx cc
    cxx="$(command -v clang++ || command -v clang++-14 || true)"
    cc="$(command -v clang || command -v clang-14 || true)"
    if [ -z "$cxx" ] || [ -z "$cc" ]; then
        echo "fuzz.sh: clang is missing (scripts/deps.sh installs it)" >&2
        exit 2
    fi
    local launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    # Optimised a little, with line tables for the sanitizers' stack traces.
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DZORVIK_FUZZ=ON \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        "${launcher[@]}" >/dev/null
    cmake --build "$build" -j "${ZORVIK_FUZZ_JOBS:-2}" --target fuzz_targets
}

# run TARGET SECONDS [libFuzzer args]: 0 when nothing was found. New inputs
# go to $corpus_root/TARGET.
corpus_root="$build/corpus"
run() {
    local target="$1" seconds="$2"
    shift 2
    local corpus="$corpus_root/$target" findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    local args=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -max_len=4096
        -artifact_prefix="$findings/" -print_final_stats=1)
    [ -f "$root/fuzz/$target/$target.dict" ] && args+=(-dict="$root/fuzz/$target/$target.dict")
    # Qt looks for no display, no settings of the user's. The update targets
    # write and sync a small city for every input: in memory-backed /dev/shm
    # that costs half as much as on a disk.
    local tmp="${TMPDIR:-/tmp}"
    [ -z "${ZORVIK_FUZZ_TMP:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && tmp=/dev/shm
    tmp="${ZORVIK_FUZZ_TMP:-$tmp}"
    local status=0
    TMPDIR="$tmp" QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$build/config" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
        "$build/fuzz/$target" "${args[@]}" "$@" "$corpus" "$root/fuzz/$target/corpus" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "fuzz.sh: $target found a fault (exit $status); its input is in $findings/" >&2
        return 1
    fi
}

[ $# -ge 1 ] || usage
case "$1" in
--list)
    targets
    ;;
--smoke)
    [ $# -eq 2 ] || usage
    build_targets
    # Only the seeds: a corpus grown by long runs would take long to replay.
    corpus_root="$(mktemp -d)"
    trap 'rm -rf "$corpus_root"' EXIT
    mkdir -p "$build/smoke"
    failed=0
    for t in $(targets); do
        log="$build/smoke/$t.log"
        if run "$t" "$2" >"$log" 2>&1; then
            echo "fuzz $t: $(grep -aE '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1)"
        else
            failed=1
            tail -n 40 "$log"
        fi
    done
    exit "$failed"
    ;;
-h | --help)
    usage
    ;;
*)
    [ $# -ge 2 ] || usage
    target="$1"
    seconds="$2"
    shift 2
    if ! targets | grep -x "$target" >/dev/null; then
        echo "fuzz.sh: no target $target (--list names them)" >&2
        exit 2
    fi
    build_targets
    run "$target" "$seconds" "$@" || exit 1
    ;;
esac
