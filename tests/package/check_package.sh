#!/usr/bin/env bash
# Builds the Debian package of this build with cpack, unpacks it with dpkg-deb
# and checks what a user gets: the programs and their manual pages, the
# launcher and its icon, the AppStream data, the dependencies, the data
# folder of an installed copy, and (as root) installation and removal into a
# private dpkg root. Exits 77 (skipped) without dpkg-deb.
set -euo pipefail
cpack=$1
config=$2

if ! command -v dpkg-deb >/dev/null; then
    echo "dpkg-deb is missing: the package check is skipped"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if ! "$cpack" -G DEB --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB did not build the package"
fi
debs=("$work"/out/*.deb)
[ -f "${debs[0]}" ] || fail "no .deb in $work/out"
deb=${debs[0]}
echo "package: $(basename "$deb")"

# Dependencies: the libraries the programs link, the fonts they open and Qt's
# Russian texts.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dep in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libsqlite3-0 fonts-wine \
    fonts-dejavu-extra qt6-translations-l10n; do
    [[ ",$depends," =~ [,\ ]$dep[\ ,\(] ]] || fail "Depends lacks $dep"
done
[ "$(dpkg-deb -f "$deb" Package)" = zorvik ] || fail "package name"

root=$work/root
dpkg-deb -x "$deb" "$root"
app=org.zorvik.Zorvik
programs=(zorvik zorvik-gen zorvik-query zorvik-update zorvik-map)
for p in "${programs[@]}"; do
    [ -x "$root/usr/bin/$p" ] || fail "usr/bin/$p missing"
done
for p in "$root"/usr/bin/*; do
    name=$(basename "$p")
    [ -s "$root/usr/share/man/man1/$name.1.gz" ] || fail "no manual page for $name"
    gzip -t "$root/usr/share/man/man1/$name.1.gz" || fail "manual page of $name is not gzip"
done

launcher=$root/usr/share/applications/$app.desktop
[ -f "$launcher" ] || fail "launcher missing"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$launcher" || fail "launcher does not validate"
fi
exec_line=$(sed -n 's/^Exec=//p' "$launcher")
icon=$(sed -n 's/^Icon=//p' "$launcher")
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "launcher starts ${exec_line}, not in usr/bin"
grep -q '^Comment\[ru\]=' "$launcher" || fail "launcher has no Russian comment"
grep -q '^Categories=' "$launcher" || fail "launcher has no categories"
# PNG width and height are the big-endian numbers at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }
for size in 16 32 48 64 128 256; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
    [ -f "$png" ] || fail "icon $icon missing at $size"
    [ "$(png_size "$png")" = "${size}x${size}" ] || fail "icon at $size is $(png_size "$png")"
done

metainfo=$root/usr/share/metainfo/$app.metainfo.xml
[ -f "$metainfo" ] || fail "metainfo missing"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >/dev/null || fail "metainfo does not validate"
fi

# An installed copy keeps its data in the user's folder: no directory there
# yet, then the sample city made there, found without --data-dir.
export HOME=$work/home XDG_DATA_HOME=$work/xdg XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME"
set +e
"$root/usr/bin/zorvik-query" --name a >/dev/null 2>"$work/err"
code=$?
set -e
[ $code -eq 3 ] || fail "zorvik-query without a directory exited $code, not 3"
grep -q "$XDG_DATA_HOME/Zorvik" "$work/err" || fail "not looked for in the user folder: $(cat "$work/err")"
"$root/usr/bin/zorvik-gen" --out "$XDG_DATA_HOME/Zorvik" --filials 40 >/dev/null 2>&1 ||
    fail "zorvik-gen could not write the sample city"
street=$(sqlite3 "$XDG_DATA_HOME/Zorvik/test.db" "select street_id from filial_sprav limit 1;")
"$root/usr/bin/zorvik-query" --street "$street" --format json >"$work/rows" ||
    fail "zorvik-query did not find the city in the user folder"
grep -q '"filial_id"' "$work/rows" || fail "no rows from the sample city"
[ "$("$root/usr/bin/zorvik" --version)" = "Zorvik 1.0" ] || fail "zorvik --version"

# Installation and removal through dpkg itself, into a private root; dpkg
# changes owners there, so only root can do it.
if [ "$(id -u)" -eq 0 ]; then
    sys=$work/sys
    mkdir -p "$sys/var/lib/dpkg/info" "$sys/var/lib/dpkg/updates"
    touch "$sys/var/lib/dpkg/status" "$sys/var/lib/dpkg/available"
    dpkg --root="$sys" --force-depends --force-script-chrootless -i "$deb" >"$work/dpkg.log" 2>&1 ||
        { cat "$work/dpkg.log" >&2; fail "dpkg -i"; }
    [ -x "$sys/usr/bin/zorvik" ] || fail "dpkg -i did not install usr/bin/zorvik"
    [ -f "$sys/usr/share/applications/$app.desktop" ] || fail "dpkg -i did not install the launcher"
    dpkg --root="$sys" --force-depends --force-script-chrootless -r zorvik >>"$work/dpkg.log" 2>&1 ||
        { cat "$work/dpkg.log" >&2; fail "dpkg -r"; }
    # dpkg also takes away the folders it emptied.
    left=$(find "$sys" -path "$sys/var" -prune -o -type f -print | wc -l)
    [ "$left" -eq 0 ] || fail "dpkg -r left $left files"
    echo "dpkg -i and -r into a private root: done"
fi
echo "package checked"
