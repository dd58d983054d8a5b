# Sourced, with the script's arguments, by the desktop scripts that drive the real program on the
# session's desktop with X input: the program (the first argument) with private settings, cache
# and runtime folders, started and its end awaited, its windows and menus found, a firmware update
# asked for through its windows, and the checks counted. The caller ends with finish.

app="${1:?usage: $(basename "$0") <application binary>, under tests/desktop/desktop-session.sh}"
[ -n "${ZEL_DESKTOP_SESSION:-}" ] || { echo "run under tests/desktop/desktop-session.sh"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../support/program-checks.sh"
program_sandbox desktop-app
# Nothing answers there: the release index cannot be read, and the chooser offers a file.
export ZEL_RELEASE_INDEX_URLS="http://127.0.0.1:9/products.json"

# Generous: a loaded two-core machine under the sanitizers is slow to start, to draw and to write.
deadline=120

not_logged() { ! app_logged "$1"; }

start_app() {
    "$app" >"$log" 2>&1 &
    pid=$!
}

# Waits for the program's end; true when it ended in time with that exit status. A program that
# does not end is killed; either way a wrong end shows its output.
app_status_is() { # status
    local status=0
    app_exit_status || status=$?
    [ "$status" -eq "$1" ] && return 0
    echo "--- exit status $status (124: it did not end and was killed); the program's output:"
    cat "$log"
    return 1
}

stop_app() {
    [ -n "$pid" ] || return 0
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
}

# The simulated ZEL 16 has left the bus twice: into its update mode, and when it restarted after
# the whole image had arrived.
device_restarted() { test "$(grep -c '^Removed: ZEL 16$' "$log")" -eq 2; }

# What the sanitizers and the framework report goes to the program's output.
check_clean_log() { # name of the case
    check "$1: no sanitizer report" not_logged "ERROR: AddressSanitizer"
    check "$1: no undefined behaviour" not_logged "runtime error:"
    check "$1: no framework assertion" not_logged "JUCE Assertion failure"
}

# A popup menu of the program is on the screen.
menu_is_down() { has_window '^menu$'; }

# The window's inside on the screen as WIDTHxHEIGHT+X+Y.
geometry_of() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^  Width/ { w = $NF } /^  Height/ { h = $NF }
        END { if (w != "") print w "x" h "+" x "+" y }'
}

framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }

# Where a product window says its content is, as WIDTHxHEIGHT+X+Y: its _ZEL_PLACED property, which
# it writes empty before it shows and fills once its placement has ended (a console window has
# fitted its content), then keeps current. "placing" while it is empty; nothing for a window that
# does not report (a dialogue).
placement_of() {
    xprop -id "$1" _ZEL_PLACED 2>/dev/null | awk -F' = ' '/^_ZEL_PLACED\(INTEGER\) =/ {
        if (split($2, v, ", ") == 4) print v[3] "x" v[4] "+" v[1] "+" v[2]; else print "placing" }'
}

# Waits until a window with that title is shown and in place; prints its id and geometry. A product
# window is in place once it has reported the end of its placement and the X server shows it there
# (the window manager has carried out the program's last request); any other window once the window
# manager has framed it.
settled_window() { # title
    local end=$((SECONDS + deadline)) id placement now
    while [ "$SECONDS" -lt "$end" ]; do
        id="$(window_of "$1")"
        if [ -n "$id" ]; then
            placement="$(placement_of "$id")"
            now="$(geometry_of "$id")"
            if [ -z "$placement" ]; then
                [ -n "$now" ] && framed "$id" && { echo "$id $now"; return 0; }
            elif [ "$placement" = "$now" ]; then
                echo "$id $now"
                return 0
            fi
        fi
        sleep 0.1
    done
    return 1
}

# The same, as a condition: the window is ready for input.
window_settled() { settled_window "$1" >/dev/null; }

# The gui record of the ZEL 16 in the state file lists the window as open.
state_records_open() { # window id
    grep -q "<window id=\"$1\" window-open=\"1\"" "$state" 2>/dev/null
}

# A ZEL 16 firmware file: the marker, a header naming the ZEL 16, and one image of 64 KiB.
write_zel16_image() { # file
    {
        printf 'QUORVEL_FIRMWARE'
        # Table at 16, vendor 0x3E5B, product 10, three reserved bytes, one image, 8-byte entries.
        printf '\x10\x00\x00\x00\x5b\x3e\x0a\x00\x00\x00\x00\x01\x08\x00\x00\x00'
        # The image's entry: at offset 40, 65536 bytes long.
        printf '\x28\x00\x00\x00\x00\x00\x01\x00'
        head -c 65536 /dev/zero | tr '\0' 'Z'
    } >"$1"
}

# A left click at a point inside a window, through the X server as a mouse gives it.
click_in() { # window, x, y
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# A click on an item of an open popup menu. The framework's menu samples the pointer on a timer,
# takes no click in its first quarter second and only a press it has seen held: the pointer rests
# on the item, and the button is held down a moment.
choose_menu_item() { # menu window, x, y
    xdotool mousemove --window "$1" "$2" "$3"
    sleep 0.5
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
}

# Opens a menu of the front window's menu bar by clicking its title: the first menu, or the last
# (Help). The titles' widths follow the font, so the bar is felt along from the chosen end until a
# menu drops down.
open_menu_bar_menu() { # first | last
    local window x
    window="$(window_of '^ZEL Mixer$')"
    [ -n "$window" ] || return 1
    xdotool windowactivate --sync "$window" 2>/dev/null
    local positions
    if [ "$1" = first ]; then positions="$(seq 6 10 400)"; else positions="$(seq 400 -10 6)"; fi
    for x in $positions; do
        click_in "$window" "$x" 10
        wait_until 2 menu_is_down && return 0
    done
    return 1
}

# Help > Check for Updates, then in the source chooser the file typed in and NEXT, and the warning
# answered: the update window is up in its first state. False (with the step named) when a step's
# window never came.
open_update_window() { # firmware file
    local file="$1" chooser
    open_menu_bar_menu last || { echo "FAIL: the Help menu never dropped down"; return 1; }
    # Help: the product's knowledge base, a separator, Check for Updates.
    xdotool key Down Down Return
    window_settled '^Update Firmware$' || { echo "FAIL: no source chooser"; return 1; }
    chooser="$(window_of '^Update Firmware$')"
    # The index cannot be read: once it has answered, the file is the choice.
    wait_until "$deadline" app_logged "Error: Updare URL:" || { echo "FAIL: the index never answered"; return 1; }
    click_in "$chooser" 230 155
    xdotool type --delay 20 "$file"
    click_in "$chooser" 310 255
    window_settled '^WARNING$' || { echo "FAIL: no warning before the update"; return 1; }
    xdotool windowactivate --sync "$(window_of '^WARNING$')" 2>/dev/null
    xdotool key Escape
    chooser_gone() { [ "$(window_of '^Update Firmware$')" != "$chooser" ]; }
    wait_until "$deadline" chooser_gone && window_settled '^Update Firmware$' ||
        { echo "FAIL: no update window"; return 1; }
}

# UPDATE in the update window; once the transfer is over OK stands in the same place.
click_update_window_button() {
    click_in "$(window_of '^Update Firmware$')" 310 255
}

# OK once the transfer is over: it closes the window only once the update's monitor thread has
# seen the end too (it looks once a second), so it is clicked until the window goes.
close_update_window() {
    local end=$((SECONDS + deadline))
    while has_window '^Update Firmware$'; do
        [ "$SECONDS" -ge "$end" ] && return 1
        click_update_window_button
        wait_until 1 eval '! has_window "^Update Firmware$"'
    done
}
