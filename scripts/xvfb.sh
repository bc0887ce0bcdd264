# Sourced, not run. start_xvfb WORK_DIR starts a private X server, sets DISPLAY and xvfb_pid,
# and fails with the server's own messages when it does not come up.
#
# Xvfb picks a free display itself and writes its number only once it accepts connections, so
# neither another X server on the machine nor a slow start can send a program to a display that
# is not there.
start_xvfb() {
    local work=$1
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; return 1; }
    export DISPLAY=":$(cat "$work/display")"
}

# stop_xvfb ends the server started by start_xvfb and waits until it is gone: a server still
# exiting removes its socket after a new one on the same display number has made it, and the
# next program started there finds no display.
stop_xvfb() {
    [ -n "${xvfb_pid:-}" ] || return 0
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
}
