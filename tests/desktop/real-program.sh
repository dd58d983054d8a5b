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

start_app() {
    "$app" >"$log" 2>&1 &
    pid=$!
    own_remember "$pid"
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
    own_kill KILL "$pid"
    wait "$pid" 2>/dev/null
    pid=""
}

# The simulated ZEL 16 has left the bus twice: into its update mode, and when it restarted after
# the whole image had arrived.
device_restarted() { test "$(grep -c '^Removed: ZEL 16$' "$log")" -eq 2; }

# A popup menu of the program is on the screen.
menu_is_down() { has_window '^menu$'; }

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

# Reads windows' pixels and the clipboard; CTest names the one built beside the tests.
probe="${ZEL_DESKTOP_PROBE:-$(dirname "${BASH_SOURCE[0]}")/../../build/test/zel_desktop_probe}"

# The window's ancestor that is a child of the root window: the window manager's frame around it,
# or the window itself where nothing frames it.
top_level_of() { # window
    local id="$1" parent root
    root="$(xwininfo -root 2>/dev/null | awk '/Window id:/ { print $4 }')"
    while :; do
        parent="$(xwininfo -children -id "$id" 2>/dev/null | awk '/Parent window id:/ { print $4 }')"
        [ -n "$parent" ] || return 1
        [ "$((parent))" -eq "$((root))" ] && { echo "$((id))"; return 0; }
        id="$parent"
    done
}

# The pointer is at that point of the window, and the window is the one on top there: the window
# xdotool finds under the pointer is that one or the frame around it.
pointer_at() { # window, x, y (window coordinates)
    local px py under left top
    read -r px py under < <(xdotool getmouselocation --shell 2>/dev/null |
        awk -F= '$1 == "X" { x = $2 } $1 == "Y" { y = $2 } $1 == "WINDOW" { w = $2 } END { print x, y, w }')
    read -r left top < <(origin_of "$1")
    [ -n "$under" ] && [ -n "$top" ] || return 1
    [ "$px" -eq $((left + $2)) ] && [ "$py" -eq $((top + $3)) ] &&
        { [ "$((under))" -eq "$(($1))" ] || [ "$((under))" -eq "$(top_level_of "$1")" ]; }
}

# A left click at the middle of a box of the window (window coordinates, right and bottom
# exclusive), through the X server as a mouse gives it, seen to land: the pointer is there, over
# that window, when the press goes out, and nothing moves it before the release. What the press
# does may put another window there at once (a menu) or take this one away. False, with the
# failed step named, when the click cannot have landed.
click_box() { # window, left, top, right, bottom
    local window="$1" x=$((($2 + $4) / 2)) y=$((($3 + $5) / 2))
    xdotool mousemove --window "$window" "$x" "$y"
    wait_until "$deadline" pointer_at "$window" "$x" "$y" ||
        { echo "--- the pointer never came to $x,$y over window $window"; return 1; }
    xdotool click 1
}

# The X input focus is in the window, where the keys typed go.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]; }

# Asks the window manager to activate the window, as a task bar does (EWMH), and waits until the
# window has the input focus.
focus_window() { # window
    xdotool windowactivate "$1" 2>/dev/null
    wait_until "$deadline" has_focus "$1"
}

# The inside of the window is that size: a panel laid out for it is where it is drawn.
has_size() { # window, width, height
    local geometry
    geometry="$(geometry_of "$1")"
    [ "${geometry%%+*}" = "$2x$3" ] && return 0
    echo "--- window $1 is ${geometry%%+*}, not $2x$3"
    return 1
}

# The runs of ink across a box of the window as its pixels show them: "left right" per run, in
# window coordinates (the probe's columns subcommand). Fails when the window cannot be read.
ink_runs() { x_bounded "$probe" columns "$@"; } # window, left, top, right, bottom
blank_box() { local runs; runs="$(ink_runs "$@")" && [ -z "$runs" ]; }
# How wide the ink in the box spreads, from its first run's left to its last run's right.
ink_width() { ink_runs "$@" | awk 'NR == 1 { l = $1 } { r = $2 } END { print (NR ? r - l : 0) }'; }
# A caption is drawn in the box: ink narrower than half the box. A window the program has not yet
# drawn shows what was under it, the root window's weave, ink from end to end.
caption_drawn() { # window, left, top, right, bottom
    local width
    width="$(ink_width "$@")"
    [ "${width:-0}" -gt 0 ] && [ "$width" -lt $((($4 - $2) / 2)) ]
}

# The text the program gives for the clipboard selection.
clipboard_holds() { [ "$(x_bounded "$probe" clipboard 2>/dev/null)" = "$1" ]; } # text

# The items of a popup menu as its pixels show them, top down, separators left out (their runs of
# ink are under 5 rows): "left top right bottom fill contrast" per item, the box around its text on
# the screen, "filled" while it is highlighted, and how far its text stands out.
menu_items() { # menu window
    x_bounded "$probe" rows "$1" 2>/dev/null | awk '$4 - $2 >= 5'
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
    # The pointer is still on the item after the press, and nothing moves it before the release;
    # the item chosen may take the menu down at once.
    xdotool mousedown 1
    if ! pointer_in "$left" "$top" "$right" "$bottom"; then
        xdotool mouseup 1
        echo "--- the press was not on item $index"
        return 1
    fi
    xdotool mouseup 1
}

# The titles of the window's menu bar as its pixels show them, left to right: "left right" per
# title in window coordinates. The bar runs along the top of the window, its titles' text within
# rows 2 to 20.
menu_bar_titles() { ink_runs "$1" 0 2 100000 20; } # window

# The menu that is down hangs from that title of the window's bar: its left edge lies after the end
# of the title before it and no further right than where the title's text starts.
menu_hangs_from() { # window, title's left, end of the title before it
    local menu window_left menu_left _
    menu="$(window_of '^menu$')" || return 1
    read -r window_left _ < <(origin_of "$1")
    read -r menu_left _ < <(origin_of "$menu")
    [ -n "$window_left" ] && [ -n "$menu_left" ] || return 1
    [ "$menu_left" -gt $((window_left + $3)) ] && [ "$menu_left" -le $((window_left + $2)) ]
}

# Opens a menu of the mixer's menu bar with a click on its title: the first menu, or the last
# (Help). The titles are found by their pixels; the click is seen to land on the title and the menu
# that drops down to hang from it.
open_menu_bar_menu() { # first | last
    local window titles left right before=-1
    window="$(window_of '^ZEL Mixer$')" || { echo "--- no mixer"; return 1; }
    # The framework takes a menu down at once while none of the program's windows has the focus.
    focus_window "$window" || { echo "--- the mixer never had the input focus"; return 1; }
    # A window that stood over the bar (the system panel) leaves its pixels there until the program
    # draws the bar again, late on a loaded machine: the bar is drawn once it shows titles alone,
    # each one word wide.
    bar_drawn() {
        titles="$(menu_bar_titles "$window")"
        awk '$2 - $1 >= 100 { wide = 1 } END { exit !(NR >= 2 && !wide) }' <<<"$titles"
    }
    wait_until "$deadline" bar_drawn || { echo "--- no titles on the mixer's menu bar"; return 1; }
    if [ "$1" = first ]; then
        read -r left right <<<"$(head -n 1 <<<"$titles")"
    else
        read -r left right <<<"$(tail -n 1 <<<"$titles")"
        [ "$(wc -l <<<"$titles")" -gt 1 ] && before="$(tail -n 2 <<<"$titles" | head -n 1 | cut -d' ' -f2)"
    fi
    click_box "$window" "$left" 2 "$right" 20 || return 1
    wait_until "$deadline" menu_is_down || { echo "--- no menu dropped down from the title at $left"; return 1; }
    menu_hangs_from "$window" "$left" "$before" || { echo "--- the menu down is not the one of the title at $left"; return 1; }
}

# The item of the menu is on the screen, drawn. A menu the program has not yet drawn shows what
# was under it: the root window's weave reads as one run of ink.
menu_shows_item() { [ -n "$(menu_item "$1" "$2")" ]; } # menu window, index
# The menu is drawn with that many items, their text lined up on one left edge: what was under it
# (another window's content) does not read so.
menu_drawn() { # menu window, number of items
    menu_items "$1" | awk -v n="$2" 'NR == 1 { left = $1 } $1 != left { apart = 1 } END { exit !(NR == n && !apart) }'
}

# Both panels of the update, the source chooser and the update window, are 400 x 300 with the
# button that goes on in the same place, on the right at the bottom; its caption lies inside its
# pill in the second box.
next_button_box="250 230 370 280"
next_caption_box="262 240 358 270"

# Help > Check for Updates, then in the source chooser the file typed in and NEXT, and the warning
# answered: the update window is up in its first state. Each input is seen to land before the next
# goes out. False (with the step named) when one did not land or its window never came.
open_update_window() { # firmware file
    local file="$1" menu chooser warning
    open_menu_bar_menu last || { echo "FAIL: the Help menu never dropped down"; return 1; }
    menu="$(window_of '^menu$')"
    # Help: the product's knowledge base, a separator, Check for Updates, a separator, About.
    wait_until "$deadline" menu_drawn "$menu" 3 && choose_menu_item "$menu" 1 ||
        { echo "FAIL: Check for Updates was not chosen"; return 1; }

    window_settled '^Update Firmware$' || { echo "FAIL: no source chooser"; return 1; }
    chooser="$(window_of '^Update Firmware$')"
    has_size "$chooser" 400 300 || { echo "FAIL: the source chooser is not the size of its panel"; return 1; }
    # NEXT is dead until the index has answered. It cannot be read: once it has answered, the
    # chooser, drawn (NEXT has its caption), shows the version label beside the web choice blank
    # (it says it is checking meanwhile), and the file is the choice.
    # shellcheck disable=SC2086
    index_answered() { caption_drawn "$chooser" $next_caption_box && blank_box "$chooser" 240 65 370 125; }
    wait_until "$deadline" index_answered || { echo "FAIL: the index never answered"; return 1; }

    # The keys go to the chooser, a click puts the caret in the path field, and the field then
    # holds the path typed: all of it, copied out of the field, comes back from the clipboard.
    focus_window "$chooser" || { echo "FAIL: the source chooser never had the input focus"; return 1; }
    click_box "$chooser" 170 140 290 170 || { echo "FAIL: the click into the path field did not land"; return 1; }
    xdotool type --delay 20 "$file"
    xdotool key ctrl+a ctrl+c
    wait_until "$deadline" clipboard_holds "$file" ||
        { echo "FAIL: the path field holds '$(x_bounded "$probe" clipboard)', not the path typed"; return 1; }

    # NEXT with a file that will do ends the chooser.
    # shellcheck disable=SC2086
    click_box "$chooser" $next_button_box || { echo "FAIL: the press on NEXT did not land"; return 1; }
    chooser_gone() { [ "$(window_of '^Update Firmware$')" != "$chooser" ]; }
    wait_until "$deadline" chooser_gone || { echo "FAIL: NEXT did not end the source chooser"; return 1; }

    window_settled '^WARNING$' || { echo "FAIL: no warning before the update"; return 1; }
    warning="$(window_of '^WARNING$')"
    focus_window "$warning" || { echo "FAIL: the warning never had the input focus"; return 1; }
    xdotool key Escape
    warning_gone() { [ "$(window_of '^WARNING$')" != "$warning" ]; }
    wait_until "$deadline" warning_gone || { echo "FAIL: Escape did not answer the warning"; return 1; }
    window_settled '^Update Firmware$' || { echo "FAIL: no update window"; return 1; }
    has_size "$(window_of '^Update Firmware$')" 400 300 ||
        { echo "FAIL: the update window is not the size of its panel"; return 1; }
}

# How wide the caption of the button on the right at the bottom of the update window spreads.
# shellcheck disable=SC2086
update_window_caption_width() { ink_width "$1" $next_caption_box; } # update window

# UPDATE in the update window, once drawn, seen to land. Its caption's width is kept: OK, which
# takes its place once the transfer is over, has a far narrower one.
click_update_window_button() {
    local window
    window="$(window_of '^Update Firmware$')" || { echo "--- no update window"; return 1; }
    # shellcheck disable=SC2086
    wait_until "$deadline" caption_drawn "$window" $next_caption_box || { echo "--- no caption on UPDATE"; return 1; }
    update_caption_width="$(update_window_caption_width "$window")"
    # shellcheck disable=SC2086
    click_box "$window" $next_button_box
}

# OK once the transfer is over: it stands where UPDATE was, its caption less than half as wide. A
# press on it closes the window, at once or as soon as the update's thread has seen the end too.
close_update_window() {
    local window
    window="$(window_of '^Update Firmware$')" || { echo "--- no update window"; return 1; }
    ok_shown() { [ "$(update_window_caption_width "$window")" -lt $((update_caption_width / 2)) ]; }
    wait_until "$deadline" ok_shown || { echo "--- OK never took the place of UPDATE"; return 1; }
    # shellcheck disable=SC2086
    click_box "$window" $next_button_box || return 1
    update_window_gone() { ! has_window '^Update Firmware$'; }
    wait_until "$deadline" update_window_gone || { echo "--- OK did not close the update window"; return 1; }
}
