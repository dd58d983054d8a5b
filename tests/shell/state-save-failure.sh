#!/usr/bin/env bash
# The application on the simulated ZEL 16 with its state folder on a small file system of its own
# (a tmpfs in a mount namespace of the script's own), which fills up or turns read-only under it.
# Checks, each reported on its own line:
#   with the disk full, a gain set over OSC cannot be saved: the log says so once, with the
#   system's reason, however often the save is tried; the older state file stays whole;
#   the interface unplugged and plugged in again (SIGUSR1 twice) before there is room gets the
#   change back, not the older file's gain;
#   once there is room again the change is saved with nothing else changed, so a kill then loses
#   nothing and the next start has it;
#   with the folder read-only, a quit whose save fails logs that the state was not saved and
#   exits with a non-zero status, the older file still whole.
# Usage: state-save-failure.sh <application binary>. Needs an X display and root (for the mount);
# skipped (exit status 77) without either.
set -uo pipefail

if [ "${ZEL_STATE_MOUNTS:-}" != private ]; then
    if [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
        echo "SKIP: a file system of its own needs root and mount namespaces"
        exit 77
    fi
    ZEL_STATE_MOUNTS=private exec unshare --mount --propagation private bash "$0" "$@"
fi

source "$(dirname "${BASH_SOURCE[0]}")/../support/program-checks.sh"
program_script state-save-failure "$@"

folder="$(dirname "$state")"
mkdir -p "$folder"
mount -t tmpfs -o size=512k tmpfs "$folder" || { echo "FAIL: the tmpfs cannot be mounted"; exit 1; }
trap '[ -n "$pid" ] && own_kill KILL "$pid"; umount "$folder"; rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/state-at-rest.sh"

lines_starting() { grep -c -- "^$1" "$log"; }
parses() { python3 -c 'import sys, xml.etree.ElementTree as t; t.parse(sys.argv[1])' "$state"; }

start_with_mixer "full disk"
gain_before="$(state_attributes "device/inputs/input[@index='0']" gain)"
dd if=/dev/zero of="$folder/filler" bs=4k 2>/dev/null
check "full disk: the gain is set to 33 over OSC and echoed" osc_set /input/analogue01 gain 33
failure="The state could not be saved: Cannot write $state: No space left on device"
check "full disk: the log gives the reason" wait_until "$deadline" app_logged "$failure"
# The user goes on for a while, long enough for the save to be tried again more than once.
sleep 4
check "full disk: the failure is logged once" [ "$(lines_starting "The state could not be saved")" -eq 1 ]
check "full disk: the older state file is whole" parses
check "full disk: and holds the older gain" [ "$(state_attributes "device/inputs/input[@index='0']" gain)" = "$gain_before" ]

# Unplugged and plugged in again while the change is still unsaved: what the program kept for it is
# restored, and so is what the next save writes.
has_no_mixer() { ! has_window '^ZEL Mixer$'; }
check "replug: the program still runs to be unplugged" own_kill USR1 "$pid"
check "replug: the mixer closes with the interface unplugged" wait_until "$deadline" has_no_mixer
check "replug: the program still runs to be plugged in again" own_kill USR1 "$pid"
check "replug: the mixer is back with the interface" window_settled '^ZEL Mixer$'
check "replug: the failure is still logged once" [ "$(lines_starting "The state could not be saved")" -eq 1 ]

rm -f "$folder/filler"
gain_saved() { state_input_gain_is 1 33 >/dev/null; }
check "room again: the change is saved with nothing else changed" wait_until "$deadline" gain_saved
check "room again: the log says so" app_logged "The state is saved again"
check "room again: the program still runs to be killed" own_kill KILL "$pid"
wait "$pid" 2>/dev/null
pid=""

# The start restores the gain from the file and saves what it then holds: still 33.
start_with_mixer "next start"
check "next start: the state holds the gain 33" state_input_gain_is 1 33

mount -o remount,ro "$folder"
check "read-only: the gain is set to 35 over OSC and echoed" osc_set /input/analogue01 gain 35
check "read-only: the log gives the reason" wait_until "$deadline" \
    app_logged "The state could not be saved: Cannot write $state: Read-only file system"
check "read-only: -exitall hands over" timeout "$deadline" "$app" -exitall
status=0
app_exit_status || status=$?
ended_failing() { [ "$status" -ne 0 ] && [ "$status" -ne 124 ]; }
check "read-only: the program ends by itself with a failure status ($status)" ended_failing
check "read-only: the log says the state was not saved" app_logged "The state was not saved before quitting"
check "read-only: the older state file is whole" parses
check "read-only: and holds the gain 33" state_input_gain_is 1 33
check_clean_log "read-only"

finish "the program's output"
