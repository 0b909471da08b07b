#!/usr/bin/env bash
# Builds Zorvik, makes the demo city next to the program when it is absent,
# and starts the program on it. Extra arguments go to zorvik (--scale 2,
# --landscape, ...).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-release"

"$root/scripts/deps.sh"
"$root/scripts/release-build.sh" "$build"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<MSG
No display to show Zorvik on. Either run it in a desktop session, or start it
on a virtual screen:
    xvfb-run -s '-screen 0 1024x768x24' $build/zorvik
or without any screen at all:
    QT_QPA_PLATFORM=offscreen $build/zorvik
MSG
    exit 1
fi
exec "$build/zorvik" "$@"
