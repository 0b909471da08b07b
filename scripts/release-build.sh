#!/usr/bin/env bash
# The build a user makes: configures and builds the release tree (Release,
# the system's compiler, no tests, warnings left as warnings), and puts the
# demo city next to the program when it is absent. run.sh starts what this
# builds; the test command builds it the same way, starts it once and makes
# the Debian package from it, so a user's build cannot break unseen.
#
#   scripts/release-build.sh [BUILD]     (default: build-release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-release}"

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVIK_TESTS=OFF \
    "${launcher[@]}" >/dev/null
cmake --build "$build"

if [ ! -f "$build/test.db" ]; then
    echo "Generating the demo city into $build ..."
    # An update file left from an earlier demo city belongs to that city.
    rm -f "$build/demo-update.udb"
    "$build/tools/zorvik-gen/zorvik-gen" --out "$build" --update-file "$build/demo-update.udb"
fi
