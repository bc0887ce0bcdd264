#!/usr/bin/env bash
# Takes the pictures of the README: the render tool's catalogue of every style and fill mode,
# and the real program in a private X server (the splash, each tab, the roster table and the
# clan's history, statistics, the war record, two clans, a button under the pointer with its tooltip, the about window). Writes them
# into docs/.
#   scripts/screenshots.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    if declare -F stop_xvfb >/dev/null; then stop_xvfb; fi
    rm -rf "$work"
}
trap cleanup EXIT

"$build/vorlund-gallery" sheet --out "$work/sheet"
cp "$work/sheet/overview.png" "$out/gallery.png"

# A clan's records to show, in a folder of their own beside a copy of the program.
cp "$build/vorlund" "$work/vorlund"
export HOME="$work" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORM_PLUGIN_PATH
mkdir -p "$work/config"
cat >"$work/config/Quelbax.conf" <<'CONF'
[%General]
Clan%20Name=Night Owls
Clan%20Tag=[NO]

[Members]
1=[CL]
2=[CL2]
3=[K]
4=[P]
5=[I]

[Notes]
Text="Clan war with the Iron Wolves on Saturday, 20:00.\nNew recruits: ask Ada for an invite."
CONF
printf 'Name: Ada | Rank: [CL]\r\nName: Bjorn | Rank: [CL2]\r\nName: Cid | Rank: [K]\r\nName: Dee | Rank: [P]\r\nName: Eve | Rank: [I]\r\n' >"$work/Members.dat"
printf 'Clan Name: Iron Wolves | Clan Tag: [IW]\r\nClan Name: Red Dawn | Clan Tag: [RD]\r\n' >"$work/ClanWars.dat"

. "$(dirname "$0")/xvfb.sh"
start_xvfb "$work"

# Waits for a visible window whose title matches and prints its id.
window() {
    local win=""
    for i in $(seq 1 100); do
        win=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$win" ] && break
        sleep 0.05
    done
    [ -n "$win" ] || { echo "no window named $1" >&2; exit 1; }
    echo "$win"
}

# The screen around a window, grown by a margin so that a tooltip beside it shows too.
shot_around() {
    local win=$1 file=$2 margin=${3:-0}
    eval "$(xdotool getwindowgeometry --shell "$win")"
    local x=$((X - margin < 0 ? 0 : X - margin)) y=$((Y - margin < 0 ? 0 : Y - margin))
    import -window root -crop "$((WIDTH + 2 * margin))x$((HEIGHT + 2 * margin))+$x+$y" +repage "$file"
}

"$work/vorlund" >/dev/null 2>&1 &
app_pid=$!
# The splash has no title; it is the first window up.
sleep 0.6
splash=$(xdotool search --onlyvisible --class vorlund 2>/dev/null | head -n 1)
import -window "$splash" "$out/splash.png"

main=$(window '^Vorlund$')
sleep 0.5
tabs=(general members clanwars notes about)
for i in "${!tabs[@]}"; do
    [ "$i" -gt 0 ] && xdotool key --window "$main" ctrl+Tab
    sleep 0.3
    import -window "$main" "$out/tab-${tabs[$i]}.png"
done

# The roster table and the clan's history, after a few changes saved from the table.
xdotool windowfocus --sync "$main"
xdotool key ctrl+t
roster=$(window '^Roster$')
sleep 0.5
xdotool windowfocus --sync "$roster"
pick() {
    xdotool key ctrl+f ctrl+a BackSpace
    [ -n "$1" ] && xdotool type --delay 10 "$1" && xdotool key Return
    sleep 0.3
}
pick cid; xdotool key ctrl+2
pick dee; xdotool key F2 ctrl+a; xdotool type --delay 10 "Deirdre"; xdotool key Return
pick eve; xdotool key Right Right Right Right F2
xdotool type --delay 10 "Came over from Red Dawn"; xdotool key Return
pick bjorn; xdotool key Delete
xdotool key ctrl+s
window '^Saved$' >/dev/null
xdotool key Return
sleep 0.3
# Without a window manager the focus goes back by hand.
xdotool windowfocus --sync "$roster"
pick ""
sleep 0.3
import -window "$roster" "$out/roster.png"
xdotool windowfocus --sync "$main"
xdotool key ctrl+shift+h
history=$(window '^Clan History$')
sleep 0.5
import -window "$history" "$out/history.png"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

# Statistics and the war record, over a year of made-up history and a few wars with records.
python3 "$(dirname "$0")/demo_history.py" "$work"
"$work/vorlund" >/dev/null 2>&1 &
app_pid=$!
main=$(window '^Vorlund')
sleep 0.5
xdotool windowfocus --sync "$main"
xdotool key ctrl+shift+t
stats=$(window '^Statistics$')
sleep 0.5
xdotool windowfocus --sync "$stats"
xdotool key alt+j
sleep 0.5
import -window "$stats" "$out/statistics.png"
xdotool windowfocus --sync "$main"
xdotool key ctrl+shift+r
wars=$(window '^War Record$')
sleep 0.5
import -window "$wars" "$out/wars.png"
kill "$app_pid"
app_pid=""

# Two clans: the first one beside the program and a feeder clan in a folder of its own, both
# open, and the File menu with the clans opened lately.
mkdir -p "$work/Documents/Vorlund/Owlets"
cat >"$work/Documents/Vorlund/Owlets/Clan.ini" <<'CONF'
[%General]
Clan%20Name=Owlets
Clan%20Tag=[NO2]

[Members]
1=[L]
2=[O]
CONF
printf 'Name: Fay | Rank: [L]\r\nName: Gus | Rank: [O]\r\n' >"$work/Documents/Vorlund/Owlets/Members.dat"
# A window manager here, so that each window's title names its clan.
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 0.5
"$work/vorlund" >/dev/null 2>&1 &
app_pid=$!
main=$(window '^Vorlund$')
sleep 0.5
"$work/vorlund" "$work/Documents/Vorlund/Owlets" >/dev/null 2>&1 &
owlets_pid=$!
owlets=$(window '^Vorlund — Owlets')
sleep 0.5
xdotool windowmove "$main" 0 0 windowmove "$owlets" 500 90
sleep 0.5
import -window root -crop 980x500+0+0 +repage "$out/two-clans.png"
xdotool windowactivate --sync "$owlets"
xdotool key alt+f
sleep 0.3
xdotool key Down Down Down Right
sleep 0.5
import -window root -crop 1010x380+0+0 +repage "$out/clans-menu.png"
kill "$owlets_pid"
kill "$app_pid"
app_pid=""
kill "$wm_pid"

for kind in balloon about; do
    "$build/vorlund-tipdemo" "$kind" >/dev/null 2>&1 &
    app_pid=$!
    sleep 2.5
    if [ "$kind" = about ]; then
        import -window "$(window '^About Kestrune')" "$out/about.png"
    else
        shot_around "$(window '^Tooltip demo$')" "$out/tooltip.png" 60
    fi
    kill "$app_pid"
    app_pid=""
done
echo "pictures written to $out"
