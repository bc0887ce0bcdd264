#!/usr/bin/env bash
# Installs the built program as `make install` does, into throwaway folders, and checks what a
# desktop will find there: the files in their places, a menu entry and an AppStream description
# that the freedesktop validators accept, a menu entry that names the installed program, and a
# program that starts from where it was installed. Then takes it all away again.
set -euo pipefail
src=$1
build=$2
id=org.vorlund.Vorlund

work=$(mktemp -d)
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

# A space in the prefix, as in many a home folder, makes the menu entry quote the program's path.
prefix="$work/my apps/vorlund"
data="$work/data home"
BUILD="$build" PREFIX="$prefix" DATA_HOME="$data" DESTDIR="" \
    bash "$src/scripts/user-install.sh" install >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "the install failed"; }

# A PNG's width and height are the two big-endian words at bytes 16 to 23.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}

[ -x "$prefix/bin/vorlund" ] || fail "no program at $prefix/bin/vorlund"
[ -f "$prefix/share/metainfo/$id.metainfo.xml" ] || fail "no metainfo file"
for root in "$prefix/share" "$data"; do
    [ -f "$root/applications/$id.desktop" ] || fail "no menu entry in $root/applications"
    [ -f "$root/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon under $root"
    for size in 16 32 48 64 128 256; do
        png="$root/icons/hicolor/${size}x${size}/apps/$id.png"
        [ -f "$png" ] || fail "no ${size}x${size} icon under $root"
        [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png")"
    done
done
cmp "$prefix/share/applications/$id.desktop" "$data/applications/$id.desktop" ||
    fail "the user's menu entry differs from the installed one"

desktop-file-validate "$data/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli validate"

entry="$data/applications/$id.desktop"
grep -qx "Name=Vorlund" "$entry" || fail "the entry's name"
grep -qx "Categories=Game;" "$entry" || fail "the entry's categories"
grep -qx "Icon=$id" "$entry" || fail "the entry's icon"
grep -qx "Exec=\"$prefix/bin/vorlund\"" "$entry" || fail "the entry runs $(grep '^Exec=' "$entry")"

# Asked for its version or its options, it answers in the terminal and ends, with no display
# to open a window on.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/vorlund" --version 2>&1) ||
    fail "--version failed: $version"
[ "$version" = "Vorlund $(sed -n 's/^project(Vorlund VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")" ] ||
    fail "--version printed: $version"
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/vorlund" --help 2>&1) ||
    fail "--help failed: $help"
grep -q -- "--version" <<<"$help" || fail "--help printed: $help"

# Started plainly, it never ends on its own: it must still be running, not crashed, after two
# seconds from its installed place.
HOME="$work" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen \
    "$prefix/bin/vorlund" >"$work/app.log" 2>&1 &
app_pid=$!
sleep 2
kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log"; fail "the installed program ended"; }
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

# Staged under DESTDIR, the files name the final paths, where no quoting is needed.
stage="$work/stage"
BUILD="$build" PREFIX=/opt/vorlund DATA_HOME=/usr/share DESTDIR="$stage" \
    bash "$src/scripts/user-install.sh" install >"$work/stage.log" 2>&1 ||
    { cat "$work/stage.log"; fail "the staged install failed"; }
[ -x "$stage/opt/vorlund/bin/vorlund" ] || fail "nothing staged under $stage/opt/vorlund"
grep -qx "Exec=/opt/vorlund/bin/vorlund" "$stage/usr/share/applications/$id.desktop" ||
    fail "the staged entry runs $(grep '^Exec=' "$stage/usr/share/applications/$id.desktop")"

# Taken away again, only the records the user kept beside the program are left; the lock of a
# copy still running stays until it ends.
printf 'Name: Alice | Rank: \r\n' >"$prefix/bin/Members.dat"
sleep 300 &
running=$!
printf '%s\nvorlund\nhost\n' "$running" >"$prefix/bin/Vorlund.lock"
PREFIX="$prefix" DATA_HOME="$data" DESTDIR="" \
    bash "$src/scripts/user-install.sh" uninstall >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log"; fail "the uninstall failed"; }
[ -f "$prefix/bin/Vorlund.lock" ] || fail "the uninstall took the lock of a running copy"
kill "$running"
wait "$running" 2>/dev/null || true
PREFIX="$prefix" DATA_HOME="$data" DESTDIR="" \
    bash "$src/scripts/user-install.sh" uninstall >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log"; fail "the second uninstall failed"; }
# The clan database the program made beside the lists when it ran is one of those records.
left=$(cd "$prefix" && find . -type f | grep -v -x -e './bin/Clan\.db' -e './bin/Clan\.db-wal' -e './bin/Clan\.db-shm' || true)
[ "$left" = "./bin/Members.dat" ] || fail "after the uninstall the prefix holds: $left"
ours=$(find "$data" -name "$id.*")
[ -z "$ours" ] || fail "after the uninstall these are left: $ours"
echo "install test passed"
