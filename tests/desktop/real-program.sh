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

# Reads a menu's pixels (its rows subcommand); CTest names the one built beside the tests.
probe="${ZEL_DESKTOP_PROBE:-$(dirname "${BASH_SOURCE[0]}")/../../build/test/zel_desktop_probe}"

# The items of a popup menu as its pixels show them, top down, separators left out (their runs of
# ink are under 5 rows): "left top right bottom fill contrast" per item, the box around its text on
# the screen, "filled" while it is highlighted, and how far its text stands out.
menu_items() { # menu window
    "$probe" rows "$1" 2>/dev/null | awk '$4 - $2 >= 5'
}
menu_item() { menu_items "$1" | sed -n "$(($2 + 1))p"; } # menu window, index from 0
menu_item_lit() { [ "$(menu_item "$1" "$2" | cut -d' ' -f5)" = filled ]; }
menu_item_dark() { [ "$(menu_item "$1" "$2" | cut -d' ' -f5)" = plain ]; }

# "index greyed" or "index clear" per item: the framework draws a disabled item's text dimmer, and
# it stands out less than half as far as the clearest item's.
menu_item_shades() { # menu window
    menu_items "$1" | awk '
        { contrast[NR - 1] = $6; if ($6 > clearest) clearest = $6 }
        END { for (i = 0; i < NR; ++i) print i, (2 * contrast[i] < clearest ? "greyed" : "clear") }'
}
menu_item_greyed() { menu_item_shades "$1" | grep -qx "$2 greyed"; } # menu window, index

# The pointer is inside the box (left top right bottom, right and bottom exclusive).
pointer_in() { # left top right bottom
    local x y
    read -r x y < <(xdotool getmouselocation --shell 2>/dev/null |
        awk -F= '$1 == "X" { x = $2 } $1 == "Y" { y = $2 } END { print x, y }')
    [ -n "$y" ] && [ "$x" -ge "$1" ] && [ "$x" -lt "$3" ] && [ "$y" -ge "$2" ] && [ "$y" -lt "$4" ]
}
pointer_on_menu_item() { # menu window, index
    local left top right bottom
    read -r left top right bottom _ < <(menu_item "$1" "$2")
    [ -n "$bottom" ] && pointer_in "$left" "$top" "$right" "$bottom"
}

# Moves the pointer to the middle of the item's text and waits until the X server has it there.
point_at_menu_item() { # menu window, index
    local left top right bottom
    read -r left top right bottom _ < <(menu_item "$1" "$2")
    [ -n "$bottom" ] || return 1
    xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2))
    wait_until "$deadline" pointer_on_menu_item "$1" "$2"
}

# The menu follows the pointer: the item lights up under it. A greyed item never does.
menu_follows_pointer_to() { # menu window, index
    point_at_menu_item "$1" "$2" && wait_until "$deadline" menu_item_lit "$1" "$2"
}

# A click on an item of an open popup menu, as the framework's menu takes one: it reads the pointer
# and the buttons at each mouse event and on a timer, and at a release that follows a press it has
# seen it chooses the item under the pointer, though not in its first quarter second. So the menu
# must first be seen following the pointer: an item that is not greyed lights up under it; for a
# greyed one, which never does, the first clear item lights up and then goes dark once the pointer
# has moved on to the greyed one. Then, once the menu is a quarter second old, come the press and
# the release, both with the pointer on the item's text. False, with the failed step named, when the
# click cannot have landed on the item.
choose_menu_item() { # menu window, index from 0 (separators not counted)
    local menu="$1" index="$2" shown guide
    # The menu is down, so it was made before now.
    shown="$(now_ms)"
    menu_is_down && [ -n "$(menu_item "$menu" "$index")" ] ||
        { echo "--- no menu with an item $index is down"; return 1; }
    guide="$index"
    if menu_item_greyed "$menu" "$index"; then
        guide="$(menu_item_shades "$menu" | awk -v i="$index" '$1 != i && $2 == "clear" { print $1; exit }')"
        [ -n "$guide" ] || { echo "--- every item is greyed: nothing shows the menu following the pointer"; return 1; }
    fi
    menu_follows_pointer_to "$menu" "$guide" || { echo "--- item $guide did not light up under the pointer"; return 1; }
    if [ "$guide" != "$index" ]; then
        point_at_menu_item "$menu" "$index" && wait_until "$deadline" menu_item_dark "$menu" "$guide" ||
            { echo "--- the menu did not follow the pointer from item $guide to item $index"; return 1; }
    fi
    menu_old_enough() { [ $(($(now_ms) - shown)) -gt 250 ]; }
    wait_until "$deadline" menu_old_enough
    # Taken before the click: an item chosen takes its menu down with it.
    local left top right bottom
    read -r left top right bottom _ < <(menu_item "$menu" "$index")
    xdotool mousedown 1
    if ! pointer_in "$left" "$top" "$right" "$bottom"; then
        xdotool mouseup 1
        echo "--- the press was not on item $index"
        return 1
    fi
    xdotool mouseup 1
    pointer_in "$left" "$top" "$right" "$bottom" || { echo "--- the release was not on item $index"; return 1; }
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
