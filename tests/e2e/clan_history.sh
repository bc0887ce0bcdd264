#!/usr/bin/env bash
# Run by run_under_wm.sh: members added, promoted, renamed and removed over several Saves, in
# the main window and the roster table, and the clan's history read back through its window,
# exported as CSV.
set -euo pipefail
exe=$1
work=$(mktemp -d)
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cp "$exe" "$work/vorlund"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"
printf 'Name: Ann | Rank: [K]\r\nName: Bob | Rank: [P]\r\n' >"$work/Members.dat"
mkdir -p "$work/config"
printf '[Members]\n1=[CL]\n2=[K]\n3=[P]\n4=[I]\n5=[R]\n' >"$work/config/Quelbax.conf"

window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
wait_window() {
    for _ in $(seq 1 100); do [ -n "$(window "$1")" ] && return 0; sleep 0.1; done
    echo "no \"$1\" window"; cat "$work/app.log"; exit 1
}
# Saves the member list from wherever the keys are, and closes the confirmation.
save() {
    xdotool key ctrl+s
    wait_window Saved
    xdotool key Return
    sleep 0.4
}
# In the roster table: finds a member by name and picks them.
pick() {
    xdotool key ctrl+f ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 0.3
}

"$work/vorlund" >"$work/app.log" 2>&1 &
app=$!
wait_window Vorlund
main=$(window Vorlund)
sleep 0.5
# Where the client area is on the screen, inside the frame the window manager put round it: the
# designed area is its bottom 335 rows, below the menu bar.
info=$(xwininfo -id "$main")
X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
HEIGHT=$(sed -n 's/.*Height: *//p' <<<"$info")
ox=$X oy=$((Y + HEIGHT - 335))
click() { xdotool mousemove $((ox + $1)) $((oy + $2)) click 1; sleep 0.3; }

click 236 18                       # the Members tab
click 80 206                       # the name box
xdotool type --delay 20 "Cid"
xdotool key Return                 # Enter adds
save                               # 1: Cid joined

xdotool key ctrl+t
wait_window Roster
sleep 0.5
pick bob
xdotool key ctrl+1                 # the first rank box's tag
sleep 0.3
save                               # 2: Bob promoted
pick ann
xdotool key F2 ctrl+a
xdotool type --delay 20 "Anna"
xdotool key Return
sleep 0.3
save                               # 3: Ann renamed Anna
pick cid
xdotool key Delete
sleep 0.3
save                               # 4: Cid gone

xdotool windowactivate --sync "$main"
sleep 0.3
xdotool key ctrl+shift+h
wait_window "Clan History"
sleep 0.5
xdotool key alt+x                  # Export CSV…
wait_window "Export the clan's history"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 10 "$work/history.csv"
xdotool key Return
wait_window Exported
xdotool key Return

csv="$work/history.csv"
[ -f "$csv" ] || { echo "no history was exported"; exit 1; }
expect() {
    grep -qF "$1" "$csv" || { echo "the history lacks: $1"; cat "$csv"; exit 1; }
}
expect '"Members","Joined","Cid","","","Add"'
expect '"Members","Rank changed","Bob","[P]","[CL]","Edit"'
expect '"Members","Renamed","Anna","Ann","Anna","Edit"'
expect '"Members","Left","Cid","","","Delete"'
[ "$(grep -c '"Members"' "$csv")" = 4 ] || { echo "the history holds more than the four changes"; cat "$csv"; exit 1; }
# Newest first: the departure heads the list.
sed -n 2p "$csv" | grep -qF '"Left","Cid"' || { echo "the history is not newest first"; cat "$csv"; exit 1; }
echo "clan history test passed"
