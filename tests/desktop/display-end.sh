#!/usr/bin/env bash
# The real program on a desktop with a window manager, its X server killed under it: the program
# takes that as a quit. It logs why, saves the state it holds and ends with exit status 0; a
# firmware transfer under way runs to its end first. One case per session, since the display does
# not come back:
#   settings  the gain of analogue input 1 changed over OSC and the mixer moved through the window
#             manager, both saved, then the server killed: the quit writes the state file once more,
#             and it holds both;
#   transfer  the server killed while a firmware image goes over to the simulated ZEL 16: the quit
#             waits for the transfer, which ends whole, and the state file records the mixer open.
# The update is asked for as a user does it, by X input (see quit-paths.sh). Once the server has
# gone nothing more is read from it. Each check is reported on its own line.
# Usage: display-end.sh <application binary> settings|transfer, under tests/desktop/desktop-session.sh.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/real-program.sh" "$@"
case="${2:?usage: display-end.sh <application binary> settings|transfer}"

export ZEL_SIMULATED_DEVICE=zel16

kill_display() { "$ZEL_DESKTOP_SESSION" display kill; }

logged_once() { [ "$(grep -cF -- "$1" "$log")" -eq 1 ]; }

# What follows the kill in every case: the program's own account of the end.
check_quit() { # case
    check "$1: the program ends with exit status 0" app_status_is 0
    check "$1: it logs once that the display has gone" logged_once "The X display has gone"
    check_clean_log "$1"
}

# The gain set over OSC and a move by the window manager, then the server killed: the state file
# holds what the program held.
settings_case() {
    local mixer before moved
    start_app
    before="$(settled_window '^ZEL Mixer$')" ||
        { echo "FAIL: settings: the mixer never settled"; failed=$((failed + 1)); return; }
    mixer="${before%% *}"
    before="${before#* }"
    check "settings: the gain of analogue input 1 is set to 41 over OSC and echoed" \
        osc_set /input/analogue01 gain 41

    # Moved by the window manager, away from where it was; the program has seen the move once it
    # reports the new place and the X server shows the window there.
    local y="${before##*+}"
    timeout "$deadline" xdotool windowmove --sync "$mixer" x $((y > 150 ? 99 : 300))
    moved_seen() {
        local placed
        placed="$(placement_of "$mixer")"
        [ -n "$placed" ] && [ "$placed" != placing ] && [ "$placed" != "$before" ] &&
            [ "$placed" = "$(geometry_of "$mixer")" ]
    }
    check "settings: the program reports the mixer moved from $before" wait_until "$deadline" moved_seen
    moved="$(placement_of "$mixer")"
    echo "--- the mixer is at $moved"

    # The saves that follow the changes have them in the file already: the quit's own save shows
    # in the file's time, which only a write after the kill can bring.
    both_saved() { state_input_gain_is 1 41 >/dev/null && state_window_at 0 "$moved" >/dev/null; }
    check "settings: the saves after the changes have them in the state file" wait_until "$deadline" both_saved
    local killed_at
    killed_at="$(date +%s.%N)"

    check "settings: the X server is killed" kill_display
    check_quit settings
    written_since() { awk -v written="$(stat -c %.9Y "$state")" -v since="$1" 'BEGIN { exit !(written >= since) }'; }
    check "settings: the quit saved the state file again" written_since "$killed_at"
    check "settings: the state file holds the gain 41 of analogue input 1" state_input_gain_is 1 41
    check "settings: the state file holds the mixer at $moved" state_window_at 0 "$moved"
}

# A ZEL 16 image going over, 20 ms a block: 20 s or more.
transfer_case() {
    export ZEL_SIMULATED_DFU_BLOCK_MS=20
    local image="$work/zel16.img"
    write_zel16_image "$image"
    start_app
    check "transfer: the mixer opens" window_settled '^ZEL Mixer$'
    open_update_window "$image" || { failed=$((failed + 1)); return; }
    check "transfer: UPDATE is pressed" click_update_window_button
    check "transfer: the transfer starts" wait_until "$deadline" app_logged "Programming..."
    check "transfer: the X server is killed" kill_display
    # A program that ends at once never logs it.
    deferred_or_ended() { app_logged "Quit deferred: firmware update in progress" || app_ended; }
    wait_until "$deadline" deferred_or_ended
    check "transfer: the quit waits for the transfer" app_logged "Quit deferred: firmware update in progress"
    check_quit transfer
    check "transfer: the image went over whole and the device restarted" device_restarted
    check "transfer: no transfer failure logged" not_logged "Firmware update failed"
    # Saved when the check closed the windows; the save at the end may not take the record back.
    check "transfer: the state file records the mixer as open" state_records_open 0
}

case "$case" in
settings) settings_case ;;
transfer) transfer_case ;;
*) echo "unknown case '$case'"; exit 1 ;;
esac

finish "the program's output"
