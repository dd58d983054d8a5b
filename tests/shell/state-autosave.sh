#!/usr/bin/env bash
# The application on the simulated ZEL 16 with its meters moving keeps its state file current by
# itself, and leaves it alone while nothing changes. Checks, each reported on its own line:
#   a gain set over OSC is in the state file after a kill (SIGKILL) three seconds later;
#   in the next run, once a change has been saved, ten seconds at rest with the meters moving do
#   not write the file again (same inode, same modification time, same content).
# Usage: state-autosave.sh <application binary>. Needs an X display (the suite runs under xvfb-run);
# no window manager.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/program-checks.sh"
program_script state-autosave "$@"
export ZEL_SIMULATED_METERS=moving

# Started, listening, its mixer shown and placed (the first run opens it, the next as it was left):
# what follows is the only change.
start_with_mixer() { # run
    start_listening_app
    check "$1: the mixer is shown and placed" window_settled '^ZEL Mixer$'
}

set_gain() { osc_set /input/analogue01 gain "$1"; }

start_with_mixer "first run"
check "first run: the gain of analogue input 1 is set to 12.5 over OSC and echoed" set_gain 12.5
# The user goes on for a while, longer than a save takes to follow a change, and then the
# program is killed: the fault's own course of events, not a wait for an event.
sleep 3
kill -KILL "$pid"
wait "$pid" 2>/dev/null
pid=""
check "first run: after the kill the state file holds the gain 12.5" state_input_gain_is 1 12.5

start_with_mixer "second run"
check "second run: the gain is set to 20 over OSC and echoed" set_gain 20
gain_saved() { state_input_gain_is 1 20 >/dev/null; }
wait_until "$deadline" gain_saved
check "second run: the change is saved" state_input_gain_is 1 20
if gain_saved; then
    file_mark() { stat -c '%i %y' "$state"; }
    mark="$(file_mark)"
    cp "$state" "$work/saved.xml"
    # Ten seconds at rest with the meters moving: the stretch in which nothing may be written.
    sleep 10
    check "second run: at rest the state file keeps its inode and modification time ($mark)" \
        [ "$(file_mark)" = "$mark" ]
    check "second run: at rest the state file keeps its content" cmp -s "$state" "$work/saved.xml"
fi
check "second run: -exitall exits 0" timeout "$deadline" "$app" -exitall
check "second run: the program ends with exit status 0" app_exit_status
check_clean_log "second run"

finish "the program's output"
