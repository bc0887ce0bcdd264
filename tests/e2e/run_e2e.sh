#!/usr/bin/env bash
# Drives the real program in a real X server as a user would: add a member, save, quit by
# Exit, start again and check the member came back; then leave a member unsaved and answer the
# question Exit asks; then kill it, and stop it as the desktop does, with a member unsaved, and
# answer the offer of the next start; then type names in several scripts and take them through
# a Save, an export, an import and a new start.
set -euo pipefail
exe=$1

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    if declare -F stop_xvfb >/dev/null; then stop_xvfb; fi
    rm -rf "$work"
}
trap cleanup EXIT

# The records live beside the program file, so the program runs from a folder of its own.
cp "$exe" "$work/vorlund"
export HOME="$work" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORM_PLUGIN_PATH

. "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb "$work"
xdpyinfo >/dev/null || { echo "display $DISPLAY does not answer"; cat "$work/xvfb.log"; exit 1; }

start_app() {
    # On a loaded machine the first connection to a fresh X server now and then fails; a program
    # that ended on that is started again, a few times at most.
    for attempt in 1 2 3; do
        "$work/vorlund" >"$work/app.log" 2>&1 &
        app_pid=$!
        for i in $(seq 1 100); do
            win=$(xdotool search --onlyvisible --name '^Vorlund$' 2>/dev/null | head -n 1 || true)
            [ -n "$win" ] && break
            kill -0 "$app_pid" 2>/dev/null || break
            sleep 0.1
        done
        [ -n "$win" ] && break
        grep -q "could not connect to display" "$work/app.log" || break
        sleep 0.5
    done
    [ -n "$win" ] || { echo "main window did not appear"; cat "$work/app.log"; exit 1; }
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$win")"
    # The designed client area is the window's bottom 335 rows, below the menu bar.
    ox=$X oy=$((Y + HEIGHT - 335))
}

# Clicks at a point of the window's designed client area, in pixels.
click() {
    xdotool mousemove $((ox + $1)) $((oy + $2)) click 1
    sleep 0.3
}

wait_gone() {
    for i in $(seq 1 50); do kill -0 "$app_pid" 2>/dev/null || return 0; sleep 0.1; done
    echo "program did not end"; exit 1
}

start_app
click 236 18            # the Members tab
click 80 206            # the name box
xdotool type --delay 20 "Alice"
sleep 0.2
click 296 208           # Add
click 236 246           # Save
for i in $(seq 1 30); do xdotool search --onlyvisible --name '^Saved$' >/dev/null 2>&1 && break; sleep 0.1; done
xdotool search --onlyvisible --name '^Saved$' >/dev/null || { echo "no Saved message box"; exit 1; }
xdotool key Return
sleep 0.3
click 236 316           # Exit
wait_gone

expected=$(printf 'Name: Alice | Rank: \r\n' | od -An -c)
actual=$(od -An -c "$work/Members.dat")
[ "$expected" = "$actual" ] || { echo "Members.dat holds: $actual"; exit 1; }

# Started again, the roster comes back: saving it unchanged writes the same file.
cp "$work/Members.dat" "$work/first.dat"
start_app
click 236 18
click 236 246
xdotool key Return
sleep 0.3
click 236 316
wait_gone
cmp "$work/first.dat" "$work/Members.dat" || { echo "the roster did not come back"; exit 1; }

# A member added but not saved: Exit asks; Escape cancels and the window stays, Enter saves.
start_app
click 236 18
click 80 206
xdotool type --delay 20 "Bob"
sleep 0.2
click 296 208           # Add
click 236 316           # Exit
wait_box() {
    for i in $(seq 1 100); do xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "no \"$1\" message box"; exit 1
}
wait_box "Unsaved changes"
xdotool key Escape
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || { echo "Cancel ended the program"; exit 1; }
cmp "$work/first.dat" "$work/Members.dat" || { echo "Cancel wrote the roster"; exit 1; }
click 236 316           # Exit again
wait_box "Unsaved changes"
xdotool key Return
wait_gone
expected=$(printf 'Name: Alice | Rank: \r\nName: Bob | Rank: \r\n' | od -An -c)
actual=$(od -An -c "$work/Members.dat")
[ "$expected" = "$actual" ] || { echo "after Save on Exit, Members.dat holds: $actual"; exit 1; }
# A member added, then the program killed before any Save: the work was kept a moment after the
# change, and the next start offers it back as unsaved changes (Yes, the default, takes it).
saved=$(od -An -c "$work/Members.dat")
start_app
click 236 18
click 80 206
xdotool type --delay 20 "Carol"
sleep 0.2
click 296 208           # Add
sleep 3
[ -f "$work/Vorlund.recovery" ] || { echo "no recovery file a moment after the change"; exit 1; }
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
[ "$(od -An -c "$work/Members.dat")" = "$saved" ] || { echo "the killed program wrote the roster"; exit 1; }
start_app
wait_box "Recover unsaved changes"
xdotool key Return
sleep 0.5
xdotool search --onlyvisible --name '^\*Vorlund$' >/dev/null || { echo "recovered work not marked unsaved"; exit 1; }
click 236 316           # Exit
wait_box "Unsaved changes"
xdotool key Return      # Save
wait_gone
[ ! -e "$work/Vorlund.recovery" ] || { echo "the recovery file outlived the Save"; exit 1; }
expected=$(printf 'Name: Alice | Rank: \r\nName: Bob | Rank: \r\nName: Carol | Rank: \r\n' | od -An -c)
actual=$(od -An -c "$work/Members.dat")
[ "$expected" = "$actual" ] || { echo "after recovering, Members.dat holds: $actual"; exit 1; }

# Asked to stop (as at the end of the desktop session) right after a change: nothing is saved
# or asked, the work is kept at once; declined at the next start, it is gone for good.
start_app
click 236 18
click 80 206
xdotool type --delay 20 "Dave"
sleep 0.2
click 296 208           # Add
kill -TERM "$app_pid"
wait_gone
[ -f "$work/Vorlund.recovery" ] || { echo "SIGTERM kept no recovery file"; exit 1; }
[ "$(od -An -c "$work/Members.dat")" = "$actual" ] || { echo "SIGTERM wrote the roster"; exit 1; }
start_app
wait_box "Recover unsaved changes"
xdotool key Escape      # No
sleep 0.3
[ ! -e "$work/Vorlund.recovery" ] || { echo "the declined work is still offered"; exit 1; }
click 236 316           # Exit: nothing unsaved, nothing asked
wait_gone
[ "$(od -An -c "$work/Members.dat")" = "$actual" ] || { echo "declined work reached the roster"; exit 1; }
# Names in any script typed into the real window come back as typed: saved as character
# references, exported and imported again, and read back at the next start.
start_app
click 236 18
# xdotool types a character the keyboard lacks by binding it to a spare key for a moment, and a
# busy program that reads the key after the binding is gone gets nothing. The characters get
# spare keys of their own first, as a keyboard layout of those scripts would give them.
export LC_ALL=C.UTF-8
names=("李小龙" "Дмитрий" "Łukasz" "🔥Blaze" "&#65;")
spare=($(xmodmap -pke | awk 'NF == 3 { print $2 }'))
k=0
for name in "${names[@]}"; do
    for ((i = 0; i < ${#name}; i++)); do
        c=${name:i:1}
        code=$(printf '%d' "'$c")
        [ "$code" -lt 128 ] && continue
        xmodmap -e "keycode ${spare[k]} = $(printf 'U%X' "$code")"
        k=$((k + 1))
    done
done
sleep 0.5
for name in "${names[@]}"; do
    click 80 206
    xdotool type --delay 50 "$name"
    sleep 0.2
    click 296 208       # Add
done
click 236 246           # Save
wait_box "Saved"
xdotool key Return
sleep 0.3
printf '%s\r\n' 'Name: Alice | Rank: ' 'Name: Bob | Rank: ' 'Name: Carol | Rank: ' \
    'Name: &#26446;&#23567;&#40857; | Rank: ' \
    'Name: &#1044;&#1084;&#1080;&#1090;&#1088;&#1080;&#1081; | Rank: ' \
    'Name: &#321;ukasz | Rank: ' 'Name: &#128293;Blaze | Rank: ' 'Name: &#38;#65; | Rank: ' >"$work/names.dat"
cmp "$work/names.dat" "$work/Members.dat" || { echo "typed names were saved as: $(od -An -c "$work/Members.dat")"; exit 1; }

# Exported, then imported again after what the list holds: the file becomes itself twice.
click 60 100            # an entry of the list, which takes the focus
xdotool key Menu
sleep 1                 # the menu opens before its keys arrive
xdotool key Up Up Return
wait_box "Export the member list"
sleep 1                 # its name field has the focus
xdotool key ctrl+a
xdotool type --delay 30 "$work/names.csv"
xdotool key Return
wait_box "Exported"
xdotool key Return
sleep 0.3
click 60 100
xdotool key Menu
sleep 1
xdotool key Up Return
wait_box "Import into the member list"
sleep 1
xdotool key ctrl+a
xdotool type --delay 30 "$work/names.csv"
xdotool key Return
wait_box "Import"
xdotool key Return      # Append
sleep 0.3
click 236 246           # Save
wait_box "Saved"
xdotool key Return
sleep 0.3
click 236 316           # Exit
wait_gone
cat "$work/names.dat" "$work/names.dat" >"$work/twice.dat"
cmp "$work/twice.dat" "$work/Members.dat" || { echo "names changed through export and import"; exit 1; }

# Read at the next start, they are saved again unchanged.
start_app
click 236 18
click 236 246
wait_box "Saved"
xdotool key Return
sleep 0.3
click 236 316
wait_gone
cmp "$work/twice.dat" "$work/Members.dat" || { echo "names changed at the next start"; exit 1; }
echo "end-to-end run passed"
