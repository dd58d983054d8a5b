# Shared by the test scripts that run the real program (source it). Each check is reported on a
# line of its own and counted; conditions are waited for with a deadline, never a fixed sleep.

passed=0
failed=0

# check NAME COMMAND...: runs the command and reports it as "ok: NAME" or "FAIL: NAME".
check() {
    local name="$1"
    shift
    if "$@"; then
        echo "ok: $name"
        passed=$((passed + 1))
    else
        echo "FAIL: $name"
        failed=$((failed + 1))
    fi
}

# wait_until, the program's process readings and own_kill (tests/support/own-processes.sh): the
# program, started as $pid, is remembered as it starts (own_remember) and signalled only through
# own_kill, which leaves alone an id that has come to name another process.
source "$(dirname "${BASH_SOURCE[0]}")/../../bench/app_process.sh"

# program_sandbox NAME: a fresh folder $work holding the program's settings ($XDG_CONFIG_HOME),
# cache ($XDG_CACHE_HOME), runtime files ($XDG_RUNTIME_DIR) and output ($log), with the network on
# loopback. At exit the program still running as $pid is killed and the folder removed. The program
# ($app) is waited for $deadline seconds.
program_sandbox() {
    work="$(mktemp -d "${TMPDIR:-/tmp}/zel-$1.XXXXXX")"
    export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 0700 "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    export ZEL_NET_LOOPBACK_ONLY=1
    # Run by hand, a leak at exit is not what these scripts check; under the test command its own
    # options stand, and a leak fails the script.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
    state="$XDG_CONFIG_HOME/Quorvel/ZEL/state.xml"
    socket="$XDG_RUNTIME_DIR/zel/instance.sock"
    log="$work/program.log"
    deadline=60
    pid=""
    trap '[ -n "$pid" ] && own_kill KILL "$pid"; rm -rf "$work"' EXIT
}

# program_script NAME ARGS...: the start of a script that runs the program ($app, its first
# argument) on the test run's own X display, on a simulated ZEL 16 in the sandbox NAME. Without a
# display it is skipped (exit status 77).
program_script() {
    local name="$1"
    shift
    app="${1:?usage: $name.sh <application binary>}"
    if [ -z "${DISPLAY:-}" ]; then
        echo "SKIP: no X display"
        exit 77
    fi
    program_sandbox "$name"
    export ZEL_SIMULATED_DEVICE=zel16
}

# No window of the program is mapped and viewable.
has_no_window() { ! has_window; }

app_logged() { grep -qF -- "$1" "$log"; }
not_logged() { ! app_logged "$1"; }
app_ended() { process_ended "$pid"; }
is_listening() { [ -S "$socket" ]; }

# What the sanitizers and the framework report goes to the program's output.
check_clean_log() { # name of the case
    check "$1: no sanitizer report" not_logged "ERROR: AddressSanitizer"
    check "$1: no undefined behaviour" not_logged "runtime error:"
    check "$1: no framework assertion" not_logged "JUCE Assertion failure"
}

# Starts the program as $pid, its output added to $log, and returns once it listens for later
# launches; exits 1 when it never does.
start_listening_app() {
    "$app" >>"$log" 2>&1 &
    pid=$!
    own_remember "$pid"
    wait_until "$deadline" is_listening || { echo "the program never listened at $socket"; cat "$log"; exit 1; }
}

# Waits for the program's end and returns its exit status; 124 when it did not end in time and was
# killed, its socket removed so that the next start is not taken as listening already.
app_exit_status() {
    if ! wait_until "$deadline" app_ended; then
        own_kill KILL "$pid"
        wait "$pid" 2>/dev/null
        pid=""
        rm -f "$socket"
        return 124
    fi
    local status=0
    wait "$pid" || status=$?
    pid=""
    return "$status"
}

# Sets a parameter of the program over OSC, as a controller on loopback does; true once the program
# has echoed that value.
osc_set() { "$ZEL_ROOT/bench/soak_client.py" set "$pid" "$@"; } # address, name, value

# --- The program's windows on the X server

# The window's inside on the screen as WIDTHxHEIGHT+X+Y.
geometry_of() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^  Width/ { w = $NF } /^  Height/ { h = $NF }
        END { if (w != "") print w "x" h "+" x "+" y }'
}

# Where the window's inside starts on the screen, as "X Y".
origin_of() { # window
    local geometry
    geometry="$(geometry_of "$1")"
    [ -n "$geometry" ] || return 1
    geometry="${geometry#*+}"
    echo "${geometry%+*} ${geometry#*+}"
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

# --- The state file ($state)

# The attributes of an element of the state file's preset (an ElementTree path, e.g.
# "device/inputs/input[@index='0']"), their values on one line; false when the file cannot be read
# or has no such element or attribute.
state_attributes() { # path, attribute names...
    python3 - "$state" "$@" 2>/dev/null <<'PYTHON'
import sys
import xml.etree.ElementTree as tree

element = tree.parse(sys.argv[1]).getroot().find("preset/" + sys.argv[2])
print(" ".join(element.attrib[name] for name in sys.argv[3:]))
PYTHON
}

# The state file holds that gain for the analogue input: the device keeps it in 1/256 dB.
state_input_gain_is() { # input from 1, gain in dB
    local raw
    raw="$(state_attributes "device/inputs/input[@index='$(($1 - 1))']" gain)" ||
        { echo "--- no gain of input $1 in the state file"; return 1; }
    awk -v raw="$raw" -v db="$2" 'BEGIN { exit !(raw == db * 256) }' && return 0
    echo "--- the state file holds the gain $(awk -v raw="$raw" 'BEGIN { print raw / 256 }') dB for input $1"
    return 1
}

# The state file holds the window's place and size as WIDTHxHEIGHT+X+Y: where its content was.
state_window_at() { # window id, geometry
    local found x y width height
    found="$(state_attributes "gui/windows/window[@id='$1']/state" window-pos-x window-pos-y window-width \
        window-height)" || { echo "--- no state of window $1 in the state file"; return 1; }
    read -r x y width height <<<"$found"
    [ "${width}x${height}+${x}+${y}" = "$2" ] && return 0
    echo "--- the state file holds window $1 at ${width}x${height}+${x}+${y}"
    return 1
}

# finish TITLE: shows the program's output ($log) under TITLE when a check failed, prints the count
# and exits 0 only when none failed.
finish() {
    if [ "$failed" -gt 0 ]; then
        echo "--- $1:"
        cat "$log"
    fi
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}
