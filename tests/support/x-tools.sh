# The X tools as the test and bench scripts use them (source it): xwininfo, xprop and xdotool,
# and any other through x_bounded, run with a time limit and never with an empty argument or a
# window id that is not one.
#
# An empty argument stands for a window or process that was not found, and the tools take it
# badly: given `-id ""` (or 0, or a word), xwininfo waits for a mouse click on a window, for good
# on a test display; xdotool acts on the root window or the focused one instead. Such a call fails
# at once (status 2) with a line on the script's own standard error, which a caller's 2>/dev/null
# (meant for the tools' reports of windows that have gone) does not hide. A server that stops
# answering, or a window manager that never answers `windowactivate --sync`, would hold a tool for
# good too: each call is ended after $x_tool_seconds (status 124).

x_tool_seconds="${x_tool_seconds:-30}"

# The script's standard error as it was when this was sourced.
[ -n "${x_tool_report:-}" ] || exec {x_tool_report}>&2

# x_bounded TOOL ARGUMENTS...: the tool with those arguments, refused at once when one of them is
# empty or follows -id and is no window id (0 is none), ended after $x_tool_seconds.
x_bounded() {
    local argument after_id=0
    for argument in "$@"; do
        if [ -z "$argument" ]; then
            echo "--- $(basename "$1") ${*:2}: an empty argument (a window or process not found); not run" >&"$x_tool_report"
            return 2
        fi
        if [ "$after_id" = 1 ] && ! [[ "$argument" =~ ^(0[xX]0*[1-9a-fA-F][0-9a-fA-F]*|[1-9][0-9]*)$ ]]; then
            echo "--- $(basename "$1") ${*:2}: '$argument' is no window id; not run" >&"$x_tool_report"
            return 2
        fi
        [ "$argument" = -id ] && after_id=1 || after_id=0
    done
    timeout -k 5 "$x_tool_seconds" "$@"
}

xwininfo() { x_bounded xwininfo "$@"; }
xprop() { x_bounded xprop "$@"; }
xdotool() { x_bounded xdotool "$@"; }
