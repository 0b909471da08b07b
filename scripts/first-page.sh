#!/usr/bin/env bash
# Starts the program of a build on the city beside it, as run.sh does, without
# a screen: it saves its first page (--screenshot) and ends. Checks that it
# ended cleanly and that the picture is the device screen with something
# drawn on it, at scale 1 in portrait and at scale 2 in landscape.
#
#   scripts/first-page.sh [BUILD]     (default: build-release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-release}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# PNG width and height are the big-endian numbers at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }

check() {
    local size="$1"
    shift
    local shot="$work/first-page-$size.png"
    local status=0
    # Settings of its own, so a Zorvik the user has open on this build is
    # not the instance that answers.
    QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config-$size" \
        timeout 120 "$build/zorvik" --screenshot "$shot" "$@" >"$work/out" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        cat "$work/out" >&2
        echo "first-page.sh: zorvik $* ended with $status (124: it never ended)" >&2
        exit 1
    fi
    if [ ! -s "$shot" ] || [ "$(png_size "$shot")" != "$size" ]; then
        echo "first-page.sh: zorvik $* saved no $size picture of its first page" >&2
        exit 1
    fi
    # A page with its texts and pictures compresses far less than an empty
    # white one (about 300 bytes at this size).
    if [ "$(stat -c %s "$shot")" -lt 3000 ]; then
        echo "first-page.sh: the first page of zorvik $* is empty" >&2
        exit 1
    fi
    echo "first page at $size: shown, ended cleanly"
}

check 240x320 --scale 1
check 640x480 --scale 2 --landscape
