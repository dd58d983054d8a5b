#!/usr/bin/env bash
# The real program on a desktop with a window manager, quit from outside while it is busy:
#   SIGINT (Ctrl+C) and SIGTERM while a firmware image goes over to the simulated ZEL 16: the quit
#   waits, the transfer runs to its end, and the program ends with exit status 0;
#   SIGTERM, and a launch with "-exitall", while a menu is down: the menu goes, the program ends
#   with exit status 0 and the state file written.
# The update is asked for as a user does it: Help > Check for Updates in the window's menu bar, the
# file typed into the source chooser, the warning answered, UPDATE clicked, all by X input, each
# seen to land before the next goes out.
# Each check is reported on its own line.
# Usage: quit-paths.sh <application binary>, under tests/desktop/desktop-session.sh.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/real-program.sh" "$@"

# Each data block keeps the simulated device 20 ms: a 64 KiB image takes 20 s or more.
export ZEL_SIMULATED_DEVICE=zel16 ZEL_SIMULATED_DFU_BLOCK_MS=20
image="$work/zel16.img"
write_zel16_image "$image"

# A signal during the transfer: it is held back, and the program ends once the image is over.
transfer_case() { # signal name
    local signal="$1"
    start_app
    check "$signal: the mixer opens" window_settled '^ZEL Mixer$'
    open_update_window "$image" || { failed=$((failed + 1)); stop_app; return; }
    check "$signal: UPDATE is pressed" click_update_window_button
    check "$signal: the transfer starts" wait_until "$deadline" app_logged "Programming..."
    check "$signal: the program still runs to take it" own_kill "$signal" "$pid"
    check "$signal: the quit waits for the transfer" wait_until "$deadline" app_logged \
        "Quit deferred: firmware update in progress"
    check "$signal: the program ends with exit status 0 once the transfer is over" app_status_is 0
    check "$signal: the image went over whole and the device restarted" device_restarted
    check "$signal: no transfer failure logged" not_logged "Firmware update failed"
    # Saved when the check closed the windows; nothing at the quit may take the record back.
    check "$signal: the state file records the mixer as open" state_records_open 0
    check_clean_log "$signal"
}

# A quit from outside while a menu of the window's menu bar is down.
menu_case() { # name, then how the quit is asked for
    local name="$1"
    shift
    start_app
    check "$name: the mixer opens" window_settled '^ZEL Mixer$'
    check "$name: a click on the first title of the menu bar lands" open_menu_bar_menu first
    check "$name: a menu is down" wait_until "$deadline" menu_is_down
    rm -f "$state"
    "$@"
    check "$name: the program ends with exit status 0" app_status_is 0
    check "$name: the state file is written" test -s "$state"
    check_clean_log "$name"
}

transfer_case INT
transfer_case TERM
sigterm() { check "SIGTERM with a menu down: the program still runs to take it" own_kill TERM "$pid"; }
exit_all() { timeout "$deadline" "$app" -exitall; }
menu_case "SIGTERM with a menu down" sigterm
menu_case "-exitall with a menu down" exit_all

finish "the program's output"
