#!/usr/bin/env bash
# The real program on a desktop with a window manager: each product window reopens exactly where
# the user left it, and at the size it had. For the ZEL 4's "ZEL Control" and its preset manager,
# and the ZEL 16's mixer and system panel: moved by the window manager, then reopened three times
# through "-hide" and a launch without arguments, and three times through a restart ("-exitall"
# and a new start). Each check is reported on its own line; the program must log no framework
# assertion meanwhile.
# Usage: window-geometry.sh <application binary>, under tests/desktop/desktop-session.sh.
set -uo pipefail

# The sandbox, window lookups and waits of the desktop scripts; start_app and stop_app are this
# script's own.
source "$(dirname "${BASH_SOURCE[0]}")/real-program.sh"

no_window() { ! has_window "$1"; }

# One log across the restarts.
start_app() { ZEL_SIMULATED_DEVICE="$product" start_listening_app; }

stop_app() {
    timeout 30 "$app" -exitall >/dev/null 2>&1
    app_exit_status
}

# Opens the window a shortcut shows, from the keyboard of the given window.
press_in() { # window id, keys
    xdotool windowactivate --sync "$1" >/dev/null 2>&1
    xdotool key --clearmodifiers "$2"
}

# Where each window was left, by title.
declare -A expected
record() { # title
    local found
    found="$(settled_window "$1")" || { echo "FAIL: \"$1\" never settled"; return 1; }
    expected["$1"]="${found#* }"
    echo "  \"$1\" at ${expected[$1]}"
}

same_place() { # title
    local found
    found="$(settled_window "$1")" || return 1
    [ "${found#* }" = "${expected[$1]}" ] || { echo "  \"$1\" at ${found#* }, left at ${expected[$1]}"; return 1; }
}

# The main window opens at start; the other opens from its shortcut in the main window. Each goes
# where the window manager is asked to put it.
open_second() {
    local main
    main="$(settled_window "$main_title")" || return 1
    press_in "${main%% *}" "$second_keys"
}

run_product() { # product, main title, second title, keys for the second, "second reopens by itself"
    product="$1" main_title="$2" second_title="$3" second_keys="$4" second_recorded="$5"
    echo "--- $product"
    start_app
    local main second
    main="$(settled_window "$main_title")" || { echo "FAIL: \"$main_title\" never showed"; failed=$((failed + 1)); return; }
    open_second
    second="$(settled_window "$second_title")" || { echo "FAIL: \"$second_title\" never showed"; failed=$((failed + 1)); return; }
    # Where a user drags them: apart, away from the centre.
    timeout 30 xdotool windowmove --sync "${main%% *}" 401 380
    timeout 30 xdotool windowmove --sync "${second%% *}" 1187 143
    record "$main_title" && record "$second_title" || { failed=$((failed + 1)); return; }

    local round
    for round in 1 2 3; do
        check "$product: -hide closes the windows ($round)" \
            bash -c "timeout 30 '$app' -hide >/dev/null 2>&1"
        check "$product: ... and they are gone ($round)" wait_until "$deadline" no_window "$main_title"
        check "$product: a launch without arguments exits 0 ($round)" \
            bash -c "timeout 30 '$app' >/dev/null 2>&1"
        [ "$second_recorded" = 1 ] || open_second
        check "$product: \"$main_title\" reopens where it was ($round)" same_place "$main_title"
        check "$product: \"$second_title\" reopens where it was ($round)" same_place "$second_title"
    done
    for round in 1 2 3; do
        stop_app
        start_app
        [ "$second_recorded" = 1 ] || open_second
        check "$product: \"$main_title\" is where it was after a restart ($round)" same_place "$main_title"
        check "$product: \"$second_title\" is where it was after a restart ($round)" same_place "$second_title"
    done
    stop_app
}

run_product zel4 '^ZEL Control$' '^ZEL Presets$' ctrl+o 0
run_product zel16 '^(ZEL Mixer|ZEL|.* - ZEL)$' '^SYSTEM PANEL$' ctrl+4 1

check "the program logged no framework assertion" not_logged "JUCE Assertion failure"

finish "the program's output"
