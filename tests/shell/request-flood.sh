#!/usr/bin/env bash
# The application on the simulated ZEL 16 while peers on loopback flood it with "get" requests for
# /input/analogue01, as fast as their sockets take them and reading nothing
# (tests/shell/flooding_peer.py), for far longer than any bound below. Checks, each reported on its own line with the time it took:
#   during the flood another peer's "get" is answered;
#   during the flood an unplug (SIGUSR1) closes the mixer within 2 s; the replug brings it back;
#   during a new flood another peer's "set" is echoed, and SIGTERM is then taken up within 2 s: the
#   program ends with exit status 0 and the value in the state file (how long the whole quit took
#   is printed; under the sanitizers their own checks at exit take most of it).
# Usage: request-flood.sh <application binary>. Needs an X display (the suite runs under xvfb-run).
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/program-checks.sh"
program_script request-flood "$@"

python=/usr/bin/python3
# Far longer than the checks take: a program that waits for the flood to end fails them plainly.
flood_s=60
# Three keep the program's queue full even on a busy machine, where one connection's reading thread
# is often kept waiting, and still leave room in it for the other peers.
flooding_peers=3
bound_ms=2000
flooder=""
flood_out="$work/flood.out"
# The flooder floods until its input ends, so it is stopped without a signal, which could reach
# another process once it has ended by itself.
flood_input="$work/flood.in"
mkfifo "$flood_input"

stop_flood() {
    [ -n "$flooder" ] || return 0
    exec {flood_writer}>&-
    wait "$flooder" 2>/dev/null
    flooder=""
}
trap 'stop_flood; [ -n "$pid" ] && own_kill KILL "$pid"; rm -rf "$work"' EXIT

flood_ahead() { grep -q '^ahead' "$flood_out"; }

# Starts a flood and returns once the program keeps up with none of the flooding peers.
start_flood() { # name of the case
    "$python" "$ZEL_ROOT/tests/shell/flooding_peer.py" "$pid" "$flood_s" "$flooding_peers" \
        <"$flood_input" >"$flood_out" 2>&1 &
    flooder=$!
    exec {flood_writer}>"$flood_input"
    check "$1: the flood is ahead of the program" wait_until "$deadline" flood_ahead
}

# The flood has not ended but for the program closing a connection.
flood_held_on() { ! grep -q '^ended' "$flood_out" || grep -q '^ended: the application closed' "$flood_out"; }

# timed CONDITION...: waits for the condition up to the scripts' deadline; sets $took_ms to the time
# it took ("more than <deadline> s" when it never held) and is true when that was within the bound.
timed() {
    local start elapsed
    start="$(now_ms)"
    until "$@"; do
        if [ $(($(now_ms) - start)) -ge $((deadline * 1000)) ]; then
            took_ms="more than $deadline s"
            return 1
        fi
        sleep 0.05
    done
    elapsed=$(($(now_ms) - start))
    took_ms="$elapsed ms"
    [ "$elapsed" -le "$bound_ms" ]
}

has_no_mixer() { ! has_window '^ZEL Mixer$'; }

start_listening_app
check "start: the mixer is shown and placed" window_settled '^ZEL Mixer$'

start_flood "unplug"
start="$(now_ms)"
check "unplug: during the flood another peer's \"get\" is answered" \
    "$python" "$ZEL_ROOT/bench/soak_client.py" probe "$pid"
echo "    answered in $(($(now_ms) - start)) ms"
check "unplug: the program still runs to take SIGUSR1" own_kill USR1 "$pid"
within_bound=0
timed has_no_mixer || within_bound=$?
check "unplug: during the flood the mixer closes within $bound_ms ms (took $took_ms)" [ "$within_bound" -eq 0 ]
check "unplug: the flood held on until the program closed a connection" flood_held_on
stop_flood
check "replug: the program still runs to take SIGUSR1" own_kill USR1 "$pid"
check "replug: the mixer is back with the interface" window_settled '^ZEL Mixer$'

start_flood "quit"
check "quit: during the flood another peer's \"set\" of the gain to 27 is echoed" \
    osc_set /input/analogue01 gain 27
quit_requested() { app_logged "Quit requested by SIGTERM"; }
quit_sent="$(now_ms)"
check "quit: the program still runs to take SIGTERM" own_kill TERM "$pid"
within_bound=0
timed quit_requested || within_bound=$?
check "quit: during the flood SIGTERM is taken up within $bound_ms ms (took $took_ms)" [ "$within_bound" -eq 0 ]
wait_until "$deadline" app_ended
echo "    the program ended $(($(now_ms) - quit_sent)) ms after SIGTERM"
check "quit: the flood held on until the program closed a connection" flood_held_on
status=0
app_exit_status || status=$?
check "quit: the program ends with exit status 0 ($status)" [ "$status" -eq 0 ]
check "quit: the state file holds the gain 27" state_input_gain_is 1 27
check "quit: the log does not say the state was not saved" not_logged "The state was not saved"
stop_flood
check_clean_log "quit"

finish "the program's output"
