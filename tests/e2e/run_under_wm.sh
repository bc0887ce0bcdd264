#!/usr/bin/env bash
# Runs a test program on a real X server with a window manager that frames its windows
# (openbox), as a desktop does: what only shows once a frame is put round a window.
#   run_under_wm.sh PROGRAM [ARG...]
set -euo pipefail
work=$(mktemp -d)
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null || true
    if declare -F stop_xvfb >/dev/null; then stop_xvfb; fi
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config"
unset QT_QPA_PLATFORM_PLUGIN_PATH

. "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb "$work"
# On a loaded machine the first connection to a fresh server now and then fails although the
# server said it was ready: the window manager is started again, a few times at most, until it
# names itself on the root window.
for attempt in 1 2 3; do
    for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null || true
    wm_pid=""
    sleep 0.5
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || { echo "openbox did not start"; cat "$work/openbox.log"; exit 1; }
QT_QPA_PLATFORM=xcb "$@"
