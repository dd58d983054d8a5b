#!/usr/bin/env bash
# The real program on a desktop: each product window reopens exactly where the user left it, and at
# the size it had. For the ZEL 4's "ZEL Control" and its preset manager, and the ZEL 16's mixer
# (resized too) and system panel: moved, then reopened three times through "-hide" and a launch
# without arguments, and three times through a restart ("-exitall" and a new start). No window
# waits on the window manager for its frame: none is asked for. Each check is reported on its own
# line; the program must log no framework assertion meanwhile.
# Usage: window-geometry.sh <application binary> [killed-wm], under tests/desktop/desktop-session.sh
# with the window manager to check (--wm NAME, or none). With killed-wm the session's window manager
# is killed first and leaves its properties on the root window, as after a crash.
set -uo pipefail

# The sandbox, window lookups and waits of the desktop scripts; start_app and stop_app are this
# script's own.
source "$(dirname "${BASH_SOURCE[0]}")/real-program.sh"

# Whether a window manager runs, settled from here on: the window it names on the root window
# exists. A killed one's may outlive it for a moment.
have_wm=0
if [ "${2:-}" = killed-wm ]; then
    "$ZEL_DESKTOP_SESSION" wm kill || { echo "FAIL: the window manager could not be killed"; exit 1; }
else
    wm_check="$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ { print $NF }')"
    [ -n "$wm_check" ] && xwininfo -id "$wm_check" >/dev/null 2>&1 && have_wm=1
fi

# What reaches the root window from now on: the requests for the window manager among it. A
# request for a frame that nobody answers is what a window would wait on.
root_events="$work/root-events.log"
stdbuf -oL xev -root -event substructure -event property >"$root_events" 2>&1 &
watcher=$!
own_remember "$watcher"
# A mark on the root window, set until the watcher has seen it.
watched() {
    xprop -root -f _ZEL_WATCHED 8s -set _ZEL_WATCHED 1
    grep -q _ZEL_WATCHED "$root_events"
}
wait_until "$deadline" watched || { echo "FAIL: the root window cannot be watched"; exit 1; }
asked_no_frame() { ! grep -q _NET_REQUEST_FRAME_EXTENTS "$root_events"; }

no_window() { ! has_window "$1"; }

# One log across the restarts.
start_app() { ZEL_SIMULATED_DEVICE="$product" start_listening_app; }

stop_app() {
    timeout 30 "$app" -exitall >/dev/null 2>&1
    app_exit_status
}

# Opens the window a Control shortcut shows, from the keyboard of the given window, as a person
# does: Control is held until the window is there. The framework may read the modifier keys as
# they are when it gets to the key, which on a loaded machine is after a quick press has let go.
# Without a window manager nobody answers an activation: the focus is set directly.
press_in() { # window id, key, title of the window it opens
    if [ "$have_wm" = 1 ]; then
        xdotool windowactivate --sync "$1" >/dev/null 2>&1
    else
        xdotool windowfocus --sync "$1" >/dev/null 2>&1
    fi
    local shown=0
    xdotool keydown ctrl
    xdotool key "$2"
    wait_until "$deadline" has_window "$3" || shown=1
    xdotool keyup ctrl
    return "$shown"
}

# Why a window never settled: not shown, or shown elsewhere than it says it is.
unsettled() { # title
    local id
    id="$(window_of "$1")" || { echo "  \"$1\" never showed"; return; }
    echo "  \"$1\" never settled: at $(geometry_of "$id"), placed at \"$(placement_of "$id")\""
}

# Where each window was left, by title.
declare -A expected
record() { # title
    local found
    found="$(settled_window "$1")" || { unsettled "$1"; return 1; }
    expected["$1"]="${found#* }"
    echo "  \"$1\" at ${expected[$1]}"
}

same_place() { # title
    local found
    found="$(settled_window "$1")" || { unsettled "$1"; return 1; }
    [ "${found#* }" = "${expected[$1]}" ] || { echo "  \"$1\" at ${found#* }, left at ${expected[$1]}"; return 1; }
}

# The main window opens at start; the other opens from its shortcut in the main window. Each goes
# where the window manager is asked to put it.
open_second() {
    local main
    main="$(settled_window "$main_title")" || return 1
    press_in "${main%% *}" "$second_key" "$second_title"
}

# The size part of a geometry, WIDTHxHEIGHT.
size_of() { echo "${1%%+*}"; }

run_product() { # product, main title, main's new size or "-", second title, its Control key, "second reopens by itself"
    product="$1" main_title="$2" main_size="$3" second_title="$4" second_key="$5" second_recorded="$6"
    echo "--- $product"
    start_app
    # A product whose windows were never left in a place has nothing more to check.
    give_up() {
        failed=$((failed + 1))
        stop_app
    }
    local main second
    main="$(settled_window "$main_title")" || { unsettled "$main_title"; give_up; return; }
    open_second
    second="$(settled_window "$second_title")" || { unsettled "$second_title"; give_up; return; }
    # Where a user drags them (and to what size): apart, away from the centre, and wholly on the
    # screen, frames included (a window manager may pull a window that is not back in when it maps it).
    if [ "$main_size" != - ]; then
        xdotool windowsize --sync "${main%% *}" ${main_size/x/ }
        record "$main_title" || { give_up; return; }
        check "$product: \"$main_title\" took another size" \
            [ "$(size_of "${expected[$main_title]}")" != "$(size_of "${main#* }")" ]
    fi
    # Clear of the panels too: a window left under one comes back moved out from under it.
    xdotool windowmove --sync "${main%% *}" 405 357
    xdotool windowmove --sync "${second%% *}" 1001 143
    record "$main_title" && record "$second_title" || { give_up; return; }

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

run_product zel4 '^ZEL Control$' - '^ZEL Presets$' o 0
run_product zel16 '^(ZEL Mixer|ZEL|.* - ZEL)$' 1200x640 '^SYSTEM PANEL$' 4 1

check "the program asked the window manager for no frame" asked_no_frame
check "the program logged no framework assertion" not_logged "JUCE Assertion failure"
stop_program "$watcher"

finish "the program's output"
