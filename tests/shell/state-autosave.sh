#!/usr/bin/env bash
# The application on the simulated ZEL 16 keeps its state file current by itself, and leaves it
# alone while nothing changes, its meters moving. Each run starts from a state file that the
# start's own saves have finished with, so that only the run's change can bring what is checked.
# Checks, each reported on its own line:
#   a gain set over OSC is in the state file after a kill (SIGKILL) three seconds later;
#   a mix renamed over OSC, which writes nothing to the device, likewise;
#   once a change has been saved, ten seconds at rest with the meters moving do not write the
#   file again (same inode, same modification time, same content).
# Usage: state-autosave.sh <application binary>. Needs an X display (the suite runs under xvfb-run);
# no window manager.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/program-checks.sh"
program_script state-autosave "$@"
# The changes are the only news in the first two runs: the interface's meters stay silent, so it
# reports nothing that could bring a save along by chance.
export ZEL_SIMULATED_METERS=silence

source "$(dirname "${BASH_SOURCE[0]}")/state-at-rest.sh"

# The user goes on for a while, longer than a save takes to follow a change, and then the program
# is killed: the fault's own course of events, not a wait for an event.
kill_after_a_while() {
    sleep 3
    check "$1: the program still runs to be killed" own_kill KILL "$pid"
    wait "$pid" 2>/dev/null
    pid=""
}

set_gain() { osc_set /input/analogue01 gain "$1"; }

start_with_mixer "first run"
check "first run: the gain of analogue input 1 is set to 12.5 over OSC and echoed" set_gain 12.5
kill_after_a_while "first run"
check "first run: after the kill the state file holds the gain 12.5" state_input_gain_is 1 12.5

# A name is the program's own: nothing of it goes to the device, the model's change alone is heard.
mix_named() { [ "$(state_attributes "device/mixer/output[@name='$1']" name)" = "$1" ]; }
start_with_mixer "second run"
check "second run: mix 3 is renamed \"Drummer\" over OSC and echoed" osc_set /mixer/output/mix03 name Drummer
kill_after_a_while "second run"
check "second run: after the kill the state file holds the name" mix_named Drummer
check "second run: and still the gain 12.5" state_input_gain_is 1 12.5

export ZEL_SIMULATED_METERS=moving
start_with_mixer "third run"
check "third run: the gain is set to 20 over OSC and echoed" set_gain 20
gain_saved() { state_input_gain_is 1 20 >/dev/null; }
wait_until "$deadline" gain_saved
check "third run: the change is saved" state_input_gain_is 1 20
if gain_saved; then
    file_mark() { stat -c '%i %y' "$state"; }
    mark="$(file_mark)"
    cp "$state" "$work/saved.xml"
    # Ten seconds at rest with the meters moving: the stretch in which nothing may be written.
    sleep 10
    check "third run: at rest the state file keeps its inode and modification time ($mark)" \
        [ "$(file_mark)" = "$mark" ]
    check "third run: at rest the state file keeps its content" cmp -s "$state" "$work/saved.xml"
fi
check "third run: -exitall exits 0" timeout "$deadline" "$app" -exitall
check "third run: the program ends with exit status 0" app_exit_status
check_clean_log "third run"

finish "the program's output"
