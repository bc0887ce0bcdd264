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
    if declare -F stop_xvfb >/dev/null; then stop_xvfb; fi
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
    # Qt asks for the accessibility bus once, as the program starts: wait until it answers, or a
    # slow start leaves the program off the bus for good.
    for _ in $(seq 1 100); do
        dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
            >/dev/null 2>&1 && break
        sleep 0.1
    done
    /usr/bin/python3 "$2" "$3"
    rc=$?
    kill $launcher_pid 2>/dev/null || true
    exit $rc' _ "$launcher" "$here/a11y_tree.py" "$work/vorlund" 2> >(grep -v -e "fd limit" -e "dbus-daemon" >&2)
