#!/usr/bin/env bash
# Run by run_under_wm.sh: the main window as a user on a desktop meets it. Every menu opens, the
# shortcuts window and About come up from the keyboard, Ctrl+S saves, the window dragged larger
# shows more of the roster, a double click on its title bar maximises it, Ctrl+Q ends the
# program, and the next start opens at the size it was left.
set -euo pipefail
exe=$1
work=$(mktemp -d)
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/app.log" ] && cat "$work/app.log"; exit 1; }

cp "$exe" "$work/vorlund"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"
for i in $(seq -w 1 60); do printf 'Member %s\r\n' "$i"; done >"$work/Members.dat"

window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
wait_window() {
    for _ in $(seq 1 50); do [ -n "$(window "$1")" ] && return 0; sleep 0.1; done
    fail "no window named $1"
}
wait_no_window() {
    for _ in $(seq 1 50); do [ -z "$(window "$1")" ] && return 0; sleep 0.1; done
    fail "the window named $1 stayed"
}
start_app() {
    "$work/vorlund" >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_window '^Vorlund$'
    win=$(window '^Vorlund$')
    sleep 0.5
    locate
}
# Where the window's own area is on the screen, inside the frame the window manager put round it.
locate() {
    local info
    info=$(xwininfo -id "$win")
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    width=$(sed -n 's/.*Width: *//p' <<<"$info")
    height=$(sed -n 's/.*Height: *//p' <<<"$info")
    # The designed client area is below the menu bar: the window's bottom 335 rows as it opens.
    bar=${bar:-$((height - 335))}
    ox=$X oy=$((Y + bar))
}
click() {
    xdotool mousemove $((ox + $1)) $((oy + $2)) click 1
    sleep 0.3
}
# How many lines of text the member list shows: runs of rows with dark pixels in its left part.
shown_rows() {
    local list_height=$((88 + height - 335 - bar))
    import -window root -crop "150x$((list_height - 6))+$((ox + 27))+$((oy + 87))" -depth 8 gray:"$work/list.raw"
    python3 - "$work/list.raw" 150 <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
w = int(sys.argv[2])
rows = [any(b < 128 for b in data[y * w:(y + 1) * w]) for y in range(len(data) // w)]
print(sum(1 for y, dark in enumerate(rows) if dark and (y == 0 or not rows[y - 1])))
PY
}

start_app
[ "$width" = 473 ] || fail "the window opened $width wide, not at its designed 473"

# Every menu opens: a popup of the program's own comes up, and Escape closes it.
for key in f e v h; do
    before=$(xdotool search --onlyvisible --pid "$app_pid" | wc -l)
    xdotool key "alt+$key"
    sleep 0.4
    after=$(xdotool search --onlyvisible --pid "$app_pid" | wc -l)
    [ "$after" -gt "$before" ] || fail "alt+$key opened no menu"
    xdotool key Escape Escape
    sleep 0.2
done

xdotool key F1
wait_window '^Keyboard Shortcuts$'
xdotool key Escape
wait_no_window '^Keyboard Shortcuts$'
xdotool key alt+h a
wait_window '^About Vorlund$'
xdotool key Escape
wait_no_window '^About Vorlund$'

# Ctrl+S saves what was added, with one message.
click 236 18  # the Members tab
click 80 206  # the name box
xdotool type "Zed"
click 296 208  # Add
xdotool key ctrl+s
wait_window '^Saved$'
xdotool key Return
wait_no_window '^Saved$'
grep -q "Name: Zed" "$work/Members.dat" || fail "Ctrl+S did not save the member list"

rows_small=$(shown_rows)
xdotool windowsize "$win" 700 620
sleep 0.6
locate
[ "$width" = 700 ] || fail "the window could not be made larger (width $width)"
rows_large=$(shown_rows)
echo "the member list shows $rows_small members at the designed size, $rows_large when larger"
[ "$rows_large" -gt $((rows_small + 10)) ] || fail "the larger window shows $rows_large members, the designed one $rows_small"

# A double click on the title bar, as a user maximises a window.
read -r _ _ top _ < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
xdotool mousemove $((X + 150)) $((Y - top / 2)) click --repeat 2 --delay 80 1
sleep 0.8
locate
[ "$width" -ge 1000 ] || fail "the window did not maximise (width $width)"
xprop -id "$win" _NET_WM_STATE | grep -q MAXIMIZED_HORZ || fail "the window manager does not call it maximised"
xdotool mousemove $((X + 150)) $((Y - top / 2)) click --repeat 2 --delay 80 1
sleep 0.8
locate
[ "$width" = 700 ] || fail "the window did not come back from maximised (width $width)"

xdotool key ctrl+q
for _ in $(seq 1 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
rc=0
wait "$app_pid" || rc=$?
app_pid=""
[ "$rc" = 0 ] || fail "the program ended with $rc"

start_app
[ "$width" = 700 ] && [ "$height" = 620 ] || fail "the window opened at ${width}x$height, not where it was left"
xdotool key ctrl+q
echo "window test passed"
