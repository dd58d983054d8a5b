#!/usr/bin/env bash
# The application started twice on the simulated ZEL 16: a later launch hands its command line
# to the running one (A) and ends. Checks, each reported on its own line:
#   "-hide" exits 0 and A logs it (and A's windows close);
#   no arguments maps window 0;
#   "-exitall", and SIGTERM, each end A with exit status 0 and the state file written.
# A later launch that found no running instance would run for good, hence the time limits.
# Usage: single-instance.sh <application binary>. Needs an X display (the suite runs under xvfb-run).
set -uo pipefail

app="${1:?usage: single-instance.sh <application binary>}"
if [ -z "${DISPLAY:-}" ]; then
    echo "SKIP: no X display"
    exit 77
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/zel-single-instance.XXXXXX")"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
export ZEL_SIMULATED_DEVICE=zel16 ZEL_NET_LOOPBACK_ONLY=1
# The test build is the sanitizer build: leaks at exit are not what is checked here.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
state="$XDG_CONFIG_HOME/Quorvel/ZEL/state.xml"
socket="$XDG_RUNTIME_DIR/zel/instance.sock"

pid=""
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/script-checks.sh"

# Top-level windows of A that are mapped and viewable (no window manager: they are the root's children).
viewable_windows() {
    local id
    for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -qx "_NET_WM_PID(CARDINAL) = $pid" || continue
        xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && echo "$id"
    done
}
has_window() { [ -n "$(viewable_windows)" ]; }
has_no_window() { [ -z "$(viewable_windows)" ]; }
is_listening() { [ -S "$socket" ]; }
a_logged() { grep -qF -- "$1" "$work/a.log"; }
a_ended() { ! kill -0 "$pid" 2>/dev/null; }

start_a() {
    "$app" >"$work/a.log" 2>&1 &
    pid=$!
    wait_until 60 is_listening || { echo "A never listened at $socket"; cat "$work/a.log"; exit 1; }
}

# Ends A and gives its exit status (124 when it did not end in time).
status_of_a() {
    if ! wait_until 60 a_ended; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        pid=""
        # Killed, A could not remove its socket; the next A must not be taken as listening already.
        rm -f "$socket"
        return 124
    fi
    local status=0
    wait "$pid" || status=$?
    pid=""
    return "$status"
}

start_a
check "A opens window 0 on its first run" wait_until 60 has_window

check "a launch with -hide exits 0" timeout 30 "$app" -hide
check "A logs the -hide it was handed" wait_until 30 a_logged "-hide"
check "A's windows close on -hide" wait_until 30 has_no_window

check "a launch with no arguments exits 0" timeout 30 "$app"
check "a launch with no arguments maps window 0" wait_until 30 has_window

rm -f "$state"
check "a launch with -exitall exits 0" timeout 30 "$app" -exitall
check "-exitall ends A with exit status 0" status_of_a
check "-exitall leaves the state file written" test -s "$state"
check "A removes its socket as it ends" test ! -e "$socket"

start_a
wait_until 60 has_window
rm -f "$state"
kill -TERM "$pid"
check "SIGTERM ends A with exit status 0" status_of_a
check "SIGTERM leaves the state file written" test -s "$state"

if [ "$failed" -gt 0 ]; then
    echo "--- A's output (last run):"
    cat "$work/a.log"
fi
report
