#!/usr/bin/env bash
# Run by run_under_wm.sh: with the program running and its window minimised, a second copy
# started on the same records brings that window back and ends at once with status 0.
set -euo pipefail
exe=$1
work=$(mktemp -d)
first=""
cleanup() {
    [ -n "$first" ] && kill "$first" 2>/dev/null && wait "$first" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cp "$exe" "$work/vorlund"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"

shown() { xdotool search --onlyvisible --name '^Vorlund$' 2>/dev/null | head -n 1; }
"$work/vorlund" >"$work/first.log" 2>&1 &
first=$!
for _ in $(seq 1 100); do [ -n "$(shown)" ] && break; sleep 0.1; done
win=$(shown)
[ -n "$win" ] || { echo "the first window did not appear"; cat "$work/first.log"; exit 1; }
xdotool windowminimize "$win"
for _ in $(seq 1 50); do [ -z "$(shown)" ] && break; sleep 0.1; done
[ -z "$(shown)" ] || { echo "the window could not be minimised"; exit 1; }

rc=0
timeout 20 "$work/vorlund" >"$work/second.log" 2>&1 || rc=$?
[ "$rc" = 0 ] || { echo "the second copy ended with $rc"; cat "$work/second.log"; exit 1; }
for _ in $(seq 1 50); do [ -n "$(shown)" ] && break; sleep 0.1; done
[ "$(shown)" = "$win" ] || { echo "the first window did not come back"; exit 1; }
[ "$(xdotool search --onlyvisible --name '^Vorlund$' | wc -l)" = 1 ] || { echo "a second window opened"; exit 1; }
kill -0 "$first" || { echo "the first copy ended"; exit 1; }
echo "second copy test passed"
