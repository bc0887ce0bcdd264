#!/usr/bin/env bash
# Reads the real program's windows through the desktop's accessibility bus, as a screen reader
# does: a real X server, a private D-Bus session with the AT-SPI bus, and the tree read with
# pyatspi.
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The records live beside the program file, so the program runs from a folder of its own.
cp "$exe" "$work/vorlund"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
mkdir -m 700 "$work/run"
unset QT_QPA_PLATFORM_PLUGIN_PATH

. "$here/../../scripts/xvfb.sh"
start_xvfb "$work"

launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "at-spi-bus-launcher is missing (package at-spi2-core)"; exit 1; }

# Qt speaks to the accessibility bus only when told that something listens.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dbus-run-session -- bash -c '
    "$1" --launch-immediately >/dev/null 2>&1 &
    launcher_pid=$!
    sleep 0.5
    /usr/bin/python3 "$2" "$3"
    rc=$?
    kill $launcher_pid 2>/dev/null || true
    exit $rc' _ "$launcher" "$here/a11y_tree.py" "$work/vorlund" 2> >(grep -v -e "fd limit" -e "dbus-daemon" >&2)
