#!/usr/bin/env bash
# The real program on a desktop with a window manager and a notification area, through a firmware
# update as a user may go through it: Help > Check for Updates, the file chosen and the warning
# answered, so that the update window is up in its first state and every console window is
# closed; then "Show Mixer" chosen from the notification-area menu (a click on the icon and on the
# item, seen to land on it); then UPDATE, the transfer, the interface restarting, and OK. The item is
# greyed and the menu stays down: no console may open under the update window, since the transfer
# deletes the models it would show. The program must come through it
# without a sanitizer report, bring the mixer back after the update and quit cleanly.
# Each check is reported on its own line.
# Usage: update-flow.sh <application binary>, under tests/desktop/desktop-session.sh (with its
# notification area).
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/real-program.sh" "$@"

export ZEL_SIMULATED_DEVICE=zel16 ZEL_SIMULATED_DFU_BLOCK_MS=2
image="$work/zel16.img"
write_zel16_image "$image"

root="$(xwininfo -root | awk '/Window id:/ { print $4 }')"

# The program's window that sits inside the notification area's own window: its icon.
tray_icon() {
    local id parent
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        parent="$id"
        while :; do
            parent="$(xwininfo -children -id "$parent" 2>/dev/null | awk '/Parent window id:/ { print $4 }')"
            [ -z "$parent" ] || [ "$((parent))" -eq "$((root))" ] && break
            if xprop -id "$parent" WM_CLASS 2>/dev/null | grep -qi '"trayer"'; then
                echo "$id"
                return 0
            fi
        done
    done
    return 1
}
icon_docked() { tray_icon >/dev/null; }
mixer_shown() { has_window '^ZEL Mixer$'; }
no_mixer_shown() { ! mixer_shown; }
menu_gone() { ! menu_is_down; }
handed_over() { app_logged 'Second launch: ""'; }
program_has_focus() { [ "$(xdotool getwindowfocus getwindowpid 2>/dev/null)" = "$pid" ]; }

start_app
check "the mixer opens" window_settled '^ZEL Mixer$'
check "the icon sits in the notification area" wait_until "$deadline" icon_docked
open_update_window "$image" || failed=$((failed + 1))
check "the update window is up and the mixer closed" no_mixer_shown

# The keys typed from now on go to the program: Escape reaches the menu through its window.
check "the update window has the input focus" focus_window "$(window_of '^Update Firmware$')"

# The notification-area menu, from a click on the icon; its first item is "Show Mixer", greyed while
# the update window is up, and the next one "About ZEL".
check "a click on the icon lands" click_box "$(tray_icon)" 0 0 10 10
check "the notification-area menu drops down" wait_until "$deadline" menu_is_down
menu="$(window_of '^menu$')"
check "the notification-area menu is drawn" wait_until "$deadline" menu_shows_item "$menu" 1
check "Show Mixer is greyed" menu_item_greyed "$menu" 0
check "a click on Show Mixer lands on it" choose_menu_item "$menu" 0
# A click on a greyed item leaves the menu down, following the pointer as before. Once it has lit
# About up again, the click's release is behind it.
check "the menu stays down after the click" menu_follows_pointer_to "$menu" 1
check "the keys still go to the program" program_has_focus
xdotool key Escape
check "the menu has gone" wait_until "$deadline" menu_gone
# A launch without arguments is handled after whatever the menu asked for, and itself opens
# nothing under the update window: once it is in the log, a console asked for would be up.
timeout "$deadline" "$app"
check "a later launch is handled" wait_until "$deadline" handed_over
check "no console opens under the update window" no_mixer_shown

check "UPDATE is pressed" click_update_window_button
check "the transfer starts" wait_until "$deadline" app_logged "Programming..."
check "the interface restarts after the transfer" wait_until "$deadline" device_restarted
check "OK closes the update window" close_update_window
check "the mixer comes back after the update" window_settled '^ZEL Mixer$'

timeout "$deadline" "$app" -exitall
check "the program ends with exit status 0" app_status_is 0
check_clean_log "update flow"

finish "the program's output"
