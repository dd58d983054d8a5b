#!/usr/bin/env bash
# The real program on a desktop with a window manager and a notification area: a click on the
# notification-area icon opens the menu with one, two and three windows open (the mixer; the mixer
# and the system panel, opened with Ctrl+4; both and the About box, which is modal), while another
# application's window is in front of them all. Each time the click is seen to land on the icon, the
# menu maps and stays, following the pointer, and the program's windows have come in front of the
# other application's. Each check is reported on its own line.
# Usage: tray-menu.sh <application binary>, under tests/desktop/desktop-session.sh (with its
# notification area).
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/real-program.sh" "$@"

export ZEL_SIMULATED_DEVICE=zel16

root="$(xwininfo -root | awk '/Window id:/ { print $4 }')"

# The program's window that sits inside another program's window without being framed there: the
# icon, inside the notification area. A framed window of the program's carries the window manager's
# WM_STATE; a menu's parent is the root window.
tray_icon() {
    local id parent
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        parent="$(xwininfo -children -id "$id" 2>/dev/null | awk '/Parent window id:/ { print $4 }')"
        [ -n "$parent" ] && [ "$((parent))" -ne "$((root))" ] || continue
        xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state' && continue
        echo "$id"
        return 0
    done
    return 1
}
icon_docked() { tray_icon >/dev/null; }

# The pointer is at the middle of the icon, over the icon: the window the server finds under it
# belongs to the same window on the screen, the notification area's.
pointer_on_icon() { # icon, x, y (screen)
    local px py under
    read -r px py under < <(xdotool getmouselocation --shell 2>/dev/null |
        awk -F= '$1 == "X" { x = $2 } $1 == "Y" { y = $2 } $1 == "WINDOW" { w = $2 } END { print x, y, w }')
    [ -n "$under" ] && [ "$px" -eq "$2" ] && [ "$py" -eq "$3" ] &&
        [ "$(top_level_of "$under")" = "$(top_level_of "$1")" ]
}

# A left click at the middle of the icon, seen to land there.
click_icon() {
    local icon x y width height
    icon="$(tray_icon)" || { echo "--- no icon"; return 1; }
    IFS='x+' read -r width height x y <<<"$(geometry_of "$icon")"
    x=$((x + width / 2))
    y=$((y + height / 2))
    xdotool mousemove "$x" "$y"
    wait_until "$deadline" pointer_on_icon "$icon" "$x" "$y" ||
        { echo "--- the pointer never came over the icon at $x,$y"; return 1; }
    xdotool click 1
}
menu_gone() { ! menu_is_down; }
program_has_focus() { [ "$(xdotool getwindowfocus getwindowpid 2>/dev/null)" = "$pid" ]; }

# How far down from the top the window stands among the windows on the screen, as the X server
# stacks them: its frame's place among the root window's children, which xwininfo lists top down.
depth_of() { # window
    local top
    top="$(top_level_of "$1")" || return 1
    xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ { print NR, $1 }' |
        while read -r line id; do [ "$((id))" -eq "$top" ] && { echo "$line"; break; }; done
}
# Every window named stands in front of the other one.
in_front_of() { # other window, windows...
    local other below depth window
    other="$1"
    shift
    below="$(depth_of "$other")"
    [ -n "$below" ] || return 1
    for window in "$@"; do
        depth="$(depth_of "$window")"
        [ -n "$depth" ] && [ "$depth" -lt "$below" ] || return 1
    done
}
behind() { # other window, windows...
    local other="$1" window
    shift
    for window in "$@"; do in_front_of "$window" "$other" || return 1; done
}

# Another application, its window over every window of the program's.
other_pid=""
start_other_application() {
    xmessage -geometry 1400x700+60+60 -title zel-other-application "another application" 2>/dev/null &
    other_pid=$!
    own_remember "$other_pid"
}
other_window() { xdotool search --onlyvisible --name '^zel-other-application$' 2>/dev/null | head -n 1; }
other_shown() { [ -n "$(other_window)" ]; }
stop_other_application() {
    [ -n "$other_pid" ] && stop_program "$other_pid"
    other_pid=""
}

# The case: the windows open (titles), behind the other application; a click on the icon opens the
# menu, which stays, and brings them in front; Escape closes the menu again. A window that is not
# there fails the case at once.
menu_over() { # case name, window titles...
    local name="$1" title window windows=() other menu
    shift
    for title in "$@"; do
        window="$(window_of "^$title\$")" || { check "$name: a \"$title\" window is open" false; return; }
        windows+=("$window")
    done
    other="$(other_window)"
    [ -n "$other" ] || { check "$name: the other application's window is open" false; return; }
    check "$name: the other application has the focus" focus_window "$other"
    check "$name: the other application is in front" wait_until "$deadline" behind "$other" "${windows[@]}"

    check "$name: a click on the icon lands" click_icon
    check "$name: the menu maps" wait_until "$deadline" menu_is_down
    check "$name: the windows come in front of the other application" \
        wait_until "$deadline" in_front_of "$other" "${windows[@]}"
    menu="$(window_of '^menu$')"
    check "$name: the menu is drawn" wait_until "$deadline" menu_shows_item "$menu" 1
    # Alive once the windows are in front: the item under the pointer lights up.
    check "$name: the menu stays and follows the pointer" menu_follows_pointer_to "$menu" 1
    check "$name: the same menu is still down" test "$(window_of '^menu$')" = "$menu"
    check "$name: the keys go to the program" wait_until "$deadline" program_has_focus
    xdotool key Escape
    check "$name: Escape closes the menu" wait_until "$deadline" menu_gone
}

start_app
check "the mixer opens" window_settled '^ZEL Mixer$'
check "the icon sits in the notification area" wait_until "$deadline" icon_docked
start_other_application
check "the other application shows its window" wait_until "$deadline" other_shown

menu_over "one window" "ZEL Mixer"

check "the mixer has the focus" focus_window "$(window_of '^ZEL Mixer$')"
xdotool key ctrl+4
check "Ctrl+4 opens the system panel" window_settled '^SYSTEM PANEL$'
menu_over "two windows" "ZEL Mixer" "SYSTEM PANEL"

# Help: the product's knowledge base, Check for Updates, About.
open_menu_bar_menu last || failed=$((failed + 1))
help="$(window_of '^menu$')"
check "Help is drawn" wait_until "$deadline" menu_drawn "$help" 3
check "About is chosen" choose_menu_item "$help" 2
check "the About box opens" window_settled '^About Quorvel ZEL$'
menu_over "three windows" "ZEL Mixer" "SYSTEM PANEL" "About Quorvel ZEL"

check "the About box has the focus" focus_window "$(window_of '^About Quorvel ZEL$')"
xdotool key Escape
about_gone() { ! has_window '^About Quorvel ZEL$'; }
check "Escape closes the About box" wait_until "$deadline" about_gone

stop_other_application
timeout "$deadline" "$app" -exitall
check "the program ends with exit status 0" app_status_is 0
check_clean_log "notification-area menu"

finish "the program's output"
