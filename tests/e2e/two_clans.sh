#!/usr/bin/env bash
# Run by run_under_wm.sh: a leader with a clan beside the program makes a second clan in a
# folder of their own through File > New Clan, adds a member to it and saves, opens the first
# clan beside it in a window of its own, and quits; started again, the program opens the clan
# used last, and started on the new clan's folder it opens that one, each clan as it was left.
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
mkdir -p "$work/config" "$work/clans/owlets"
printf '[%%General]\nClan%%20Name=Night Owls\nClan%%20Tag=NO\n' >"$work/config/Quelbax.conf"
printf 'Name: Ada | Rank: \r\n' >"$work/Members.dat"

# Waits for a visible window whose whole title is $1 and prints its id.
window() {
    local win=""
    for _ in $(seq 1 100); do
        win=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || { echo "no window named $1; there are:"; xdotool search --onlyvisible --name . getwindowname %@ || true; exit 1; }
    echo "$win"
}
count() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
start() {
    "$work/vorlund" "$@" >>"$work/app.log" 2>&1 &
    app=$!
}
ended() {
    for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || { app=""; return 0; }; sleep 0.1; done
    echo "the program did not end"; cat "$work/app.log"; exit 1
}
# Clicks at a point of a window's designed client area: inside the frame the window manager put
# round it, the bottom 335 rows, below the menu bar.
click() {
    local info x y height
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    height=$(sed -n 's/.*Height: *//p' <<<"$info")
    xdotool mousemove $((x + $2)) $((y + height - 335 + $3)) click 1
    sleep 0.3
}

start
first=$(window Vorlund)
xdotool windowactivate --sync "$first"
sleep 0.3
xdotool key ctrl+n
window "New Clan" >/dev/null
xdotool type --delay 20 "Owlets"
xdotool key Return
window "Where to Keep Owlets" >/dev/null
xdotool key ctrl+a
xdotool type --delay 10 "$work/clans/owlets"
xdotool key Return
owlets=$(window "Vorlund — Owlets")
[ "$(count Vorlund)" = 0 ] || { echo "the first clan's window stayed open"; exit 1; }
xdotool windowactivate --sync "$owlets"
click "$owlets" 236 18    # the Members tab
click "$owlets" 80 206    # the name box
xdotool type --delay 20 "Fay"
xdotool key Return        # Enter adds
xdotool key ctrl+s
saved=$(window Saved)
xdotool windowactivate --sync "$saved" key Return
sleep 0.3

# The first clan beside it, in a window of its own.
xdotool windowactivate --sync "$owlets"
xdotool key ctrl+shift+o
window "Open Clan in New Window" >/dev/null
xdotool key ctrl+a
xdotool type --delay 10 "$work"
xdotool key Return
window Vorlund >/dev/null
[ "$(count "Vorlund — Owlets")" = 1 ] || { echo "the new clan's window went"; exit 1; }
xdotool key ctrl+q
ended

[ "$(cat "$work/clans/owlets/Members.dat")" = "$(printf 'Name: Fay | Rank: \r\n')" ] ||
    { echo "the new clan's list is not as saved:"; od -c "$work/clans/owlets/Members.dat"; exit 1; }
grep -q "Clan%20Name=Owlets" "$work/clans/owlets/Clan.ini" || { echo "the new clan's name is not in its folder"; exit 1; }
[ "$(cat "$work/Members.dat")" = "$(printf 'Name: Ada | Rank: \r\n')" ] || { echo "the first clan's list changed"; exit 1; }

# Started again: the clan used last, the first one; then the new one by its folder.
start
window Vorlund >/dev/null
[ "$(count "Vorlund — Owlets")" = 0 ] || { echo "both clans opened at the start"; exit 1; }
xdotool key ctrl+q
ended
start "$work/clans/owlets"
owlets=$(window "Vorlund — Owlets")
xdotool windowactivate --sync "$owlets"
xdotool key ctrl+q
ended
echo "two clans test passed"
