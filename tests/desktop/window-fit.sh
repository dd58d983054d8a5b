#!/usr/bin/env bash
# The real program started on a screen smaller than the one its windows were left on, under a window
# manager with a panel: from a state file as a 2560x1440 screen leaves it, the ZEL 16's mixer and
# system panel and the ZEL 4's "ZEL Control" each come back with their whole frame inside the work
# area (_NET_WORKAREA), title bar included. Each check is reported on its own line; the program must
# log no framework assertion meanwhile.
# Usage: window-fit.sh <application binary>, under tests/desktop/desktop-session.sh with a small
# screen (--screen) and a window manager whose panel takes an edge of it.
set -uo pipefail

# The sandbox, window lookups and waits of the desktop scripts.
source "$(dirname "${BASH_SOURCE[0]}")/real-program.sh"

# The work area of the first desktop as "x y width height".
work_area() {
    xprop -root _NET_WORKAREA 2>/dev/null | awk -F' = ' 'NF == 2 { split($2, v, ", "); print v[1], v[2], v[3], v[4] }'
}
screen_size() { xwininfo -root 2>/dev/null | awk '/^  Width/ { w = $NF } /^  Height/ { h = $NF } END { print w, h }'; }
# A panel has taken its edge of the screen: the work area is smaller than the screen.
panel_reserved() {
    local x y width height screen_width screen_height
    read -r x y width height < <(work_area)
    read -r screen_width screen_height < <(screen_size)
    [ -n "${height:-}" ] && [ $((width * height)) -lt $((screen_width * screen_height)) ]
}
wait_until "$deadline" panel_reserved ||
    { echo "FAIL: no panel took an edge of the screen (work area: $(work_area))"; exit 1; }
read -r area_x area_y area_width area_height < <(work_area)
area_right=$((area_x + area_width))
area_bottom=$((area_y + area_height))
echo "screen $(screen_size | tr ' ' x), work area ${area_width}x${area_height}+${area_x}+${area_y}"

# Where the program's windows were on the large screen: far right and low, and larger than a small
# screen. Written as the program writes it, the device settings left to their defaults.
window_entry() { # id, x, y, width, height
    echo "<window id=\"$1\" window-open=\"1\"><state window-pos-x=\"$2\" window-pos-y=\"$3\" window-width=\"$4\" window-height=\"$5\"/></window>"
}
mkdir -p "$(dirname "$state")"
cat >"$state" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<presets>
  <preset company="quorvel ltd" product="zel 16" schema-version="0.1.0" software-version="4.4.0">
    <gui gui-type="zel"><windows>
      $(window_entry 0 600 420 1918 1000)
      $(window_entry 1 1150 300 1400 1124)
    </windows></gui>
  </preset>
  <preset company="quorvel ltd" product="zel 4" schema-version="0.1.0" software-version="4.4.0">
    <gui gui-type="zel"><windows>
      $(window_entry 0 1400 380 978 979)
    </windows></gui>
  </preset>
</presets>
EOF

# The frame the window manager put around the window, border included, as "left top right bottom"
# on the screen: the root window's child that holds the window.
frame_box() { # window
    local frame
    frame="$(top_level_of "$1")" || return 1
    xwininfo -id "$frame" 2>/dev/null | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^  Width/ { w = $NF } /^  Height/ { h = $NF } /Border width/ { b = $NF }
        END { if (w != "") print x - b, y - b, x + w + b, y + h + b }'
}

# The window is in place with its whole frame in the work area.
frame_in_work_area() { # title
    local found left top right bottom
    found="$(settled_window "$1")" || { echo "  \"$1\" never settled"; return 1; }
    read -r left top right bottom < <(frame_box "${found%% *}")
    echo "  \"$1\" at ${found#* }, its frame from $left,$top to $right,$bottom"
    [ -n "${bottom:-}" ] && [ "$left" -ge "$area_x" ] && [ "$top" -ge "$area_y" ] &&
        [ "$right" -le "$area_right" ] && [ "$bottom" -le "$area_bottom" ]
}

start_app() { ZEL_SIMULATED_DEVICE="$1" start_listening_app; }
stop_app() {
    timeout 30 "$app" -exitall >/dev/null 2>&1
    app_exit_status
}

start_app zel16
check "zel16: the mixer comes back in the work area, frame included" frame_in_work_area '^(ZEL Mixer|ZEL|.* - ZEL)$'
check "zel16: the system panel comes back in the work area, frame included" frame_in_work_area '^SYSTEM PANEL$'
check "zel16: the program ends" stop_app

start_app zel4
check "zel4: \"ZEL Control\" comes back in the work area, frame included" frame_in_work_area '^ZEL Control$'
check "zel4: the program ends" stop_app

check "the program logged no framework assertion" not_logged "JUCE Assertion failure"
finish "the program's output"
