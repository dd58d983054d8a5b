# Shared by the scripts that run the real program (the bench scripts, the shell's single-instance
# check, the desktop scripts): building it as the run command does, waiting for it, and reading its
# process and windows from /proc and the X server. Sourced.

ZEL_ROOT="${ZEL_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
# The program is signalled only while it is still the process started: own_remember "$pid" as it
# starts.
source "$ZEL_ROOT/tests/support/own-processes.sh"
# xwininfo, xprop and xdotool bounded in time, and refused an empty window id.
source "$ZEL_ROOT/tests/support/x-tools.sh"
zel_release_binary="$ZEL_ROOT/build/app/zel_app_artefacts/Release/ZEL"

# Waits until the condition holds, looking every 0.1 s; false once the seconds are up. A condition
# given an empty argument, a window or process that was not found, can only fail: it is refused at
# once (status 2), with a line saying so.
wait_until() { # seconds, then the condition
    local deadline=$((SECONDS + $1)) argument
    shift
    for argument in "$@"; do
        [ -n "$argument" ] && continue
        echo "--- wait_until: $*: an empty argument (a window or process not found); not waited for" >&2
        return 2
    done
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

# Builds the Release program exactly as run-app.sh builds it; -exitall ends the program it then
# starts at once. Prints the build's log when it fails.
zel_build_release_program() {
    local scratch status=0
    scratch="$(mktemp -d)"
    mkdir -m 700 "$scratch/run"
    echo "Building the Release program through scripts/run-app.sh..."
    XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/run" \
        ZEL_NET_LOOPBACK_ONLY=1 ZEL_SIMULATED_DEVICE=zel16 \
        xvfb-run -a bash "$ZEL_ROOT/scripts/run-app.sh" -exitall >"$scratch/build.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || cat "$scratch/build.log"
    rm -rf "$scratch"
    return "$status"
}

# The program a bench script measures: the one "--app <binary>" names, else the Release program,
# installed and built as the run command does. Sets $binary.
zel_bench_binary() { # the script's arguments
    binary="$zel_release_binary"
    if [ "${1:-}" = "--app" ]; then
        binary="$(realpath "${2:?--app needs a program}")"
    else
        zel_install_packages
        zel_build_release_program
    fi
}

now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

# Whether the process remembered as it started has ended: gone, ended and not yet waited for, or
# its id taken by another process since.
process_ended() { # pid
    ! own_running "$1"
}

# A display number that no X server has, from the first given on: no socket and no lock file.
free_display_number() { # first, last
    local number
    for number in $(seq "$1" "$2"); do
        [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || { echo "$number"; return 0; }
    done
    return 1
}

# CPU ticks (user + system) of a process or thread, from its stat file.
process_ticks() { # pid, or pid/task/tid
    local stat
    stat="$(cat /proc/"$1"/stat)" || return 1
    # Fields after the name in parentheses: utime and stime are the 12th and 13th.
    echo "${stat##*) }" | awk '{print $12 + $13}'
}

vm_kb() { # pid, field of /proc/<pid>/status (VmRSS, VmHWM)
    awk -v field="$2:" '$1 == field {print $2}' /proc/"$1"/status
}

# The first shown window of the program running as $pid whose title matches the extended regular
# expression (any case), or of any title without one; nothing, and status 1, when there is none.
window_of() { # [title]
    local id
    id="$(xdotool search --all --onlyvisible --pid "$pid" ${1:+--name "$1"} 2>/dev/null | head -n 1)"
    [ -n "$id" ] && echo "$id"
}

has_window() { [ -n "$(window_of "$@")" ]; }

# Waits up to 60 s for the program running as $pid to map a window of exactly that title, looking
# every interval (seconds); when it ends or the time is up, shows its log, stops it and fails.
await_window() { # title, log, interval
    local start
    start="$(now_ms)"
    until has_window "^$1\$"; do
        if process_ended "$pid" || [ $(($(now_ms) - start)) -gt 60000 ]; then
            echo "no mapped \"$1\" window; the program's log:" >&2
            cat "$2" >&2
            stop_program "$pid"
            return 1
        fi
        sleep "$3"
    done
}

# Ends the program (remembered as it started) with SIGTERM, then SIGKILL after 5 s; one that has
# ended already is only waited for.
stop_program() {
    own_stop "$1" 5 || true
    wait "$1" 2>/dev/null || true
}
