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

source "$(dirname "${BASH_SOURCE[0]}")/../support/program-checks.sh"
program_sandbox single-instance
export ZEL_SIMULATED_DEVICE=zel16

# has_window without a title: A has a window mapped and viewable.
has_no_window() { ! has_window; }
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

finish "A's output (last run)" "$work/a.log"
