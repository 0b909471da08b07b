#!/usr/bin/env bash
# The tests that run the database update on its worker thread (and the
# other tests that start threads), built and run under ThreadSanitizer in
# build-tsan. Too slow for every run of scripts/test.sh: run it after a
# change to the update's threading.
#
#   scripts/tsan.sh [ctest options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZORVIK_TSAN_BUILD:-$root/build-tsan}"
tests=(test_settings_dlg test_update_runner test_update_hardening test_update_file test_database)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DZORVIK_SANITIZE=thread >/dev/null
cmake --build "$build" -j2 --target "${tests[@]}"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp"
regex="^($(IFS='|'; echo "${tests[*]}"))\$"
ctest --test-dir "$build" --output-on-failure -R "$regex" "$@"
