# Signals only for processes a script started itself, and only while they still run (source it).
#
# Bash reaps a background job the moment it ends, before any `wait`, and the kernel gives its id to
# a later process once the ids have come round (32768 of them by default, soon spent by a test run
# that starts tens of thousands of processes). An id kept after its process has ended may name
# another test's program a moment later. So each process is remembered with its start time (the
# 22nd field of /proc/<pid>/stat, which no later holder of the id shares), and a signal goes out
# only while the id still names the process that started then.
#
#   own_remember PID            right after starting it (`cmd & own_remember $!`)
#   own_kill SIGNAL PID         signals it if it is still the one remembered; false otherwise
#   own_running PID             it is still the one remembered, and has not ended
#   own_stop PID [SECONDS]      SIGTERM, and SIGKILL when it has not ended within SECONDS (10)
#   own_record PID FILE         its id and start time into FILE, for another script
#   own_kill_recorded SIGNAL FILE, own_recorded_running FILE, own_recorded_pid FILE,
#   own_stop_recorded FILE [SECONDS]
#   own_pid_namespace VARIABLE SCRIPT   runs SCRIPT again in a process-id namespace of its own
# SIGNAL is a name or number as kill takes it (TERM, KILL, USR1, 9).

# Sourced more than once (through the scripts that source it), it keeps what it holds.
declare -gA own_started

# The process's start time in clock ticks since boot and its state letter; fails when there is no
# such process.
own_stat() { # pid
    local stat fields
    [[ "$1" =~ ^[0-9]+$ ]] || return 1
    stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
    # The fields after the name, which may itself hold spaces and parentheses: the state is the
    # third field of the file, the start time the 22nd.
    read -r -a fields <<<"${stat##*) }"
    [ "${#fields[@]}" -ge 20 ] || return 1
    echo "${fields[19]} ${fields[0]}"
}

own_start_time() { # pid
    local start _
    read -r start _ < <(own_stat "$1") && [ -n "$start" ] && echo "$start"
}

own_remember() { # pid
    local start
    # A process that has ended already is remembered as such: nothing will be sent to its id.
    start="$(own_start_time "$1")" || start=gone
    own_started[$1]="$start"
}

# Whether the id names the process that started at that time, ended or not (a zombie still does).
own_is() { # pid, start time
    [ -n "$2" ] && [ "$2" != gone ] && [ "$(own_start_time "$1")" = "$2" ]
}

own_kill_started() { # signal, pid, start time
    own_is "$2" "$3" || return 1
    kill "-$1" "$2" 2>/dev/null
}

own_running_started() { # pid, start time
    local now state
    read -r now state < <(own_stat "$1") || return 1
    [ "$now" = "$2" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# A program can hang in its own SIGTERM handler (fluxbox does, now and then), and would then run on
# after its test: it gets SIGKILL once it has not ended within the bound, which is said on standard
# error. True once it has ended, at once when it had already; false only when it outlives SIGKILL
# by the bound too.
own_stop_started() { # pid, start time, seconds
    local signal end
    for signal in TERM KILL; do
        if [ "$signal" = KILL ]; then
            own_running_started "$1" "$2" || return 0
            echo "--- process $1 ($(cat "/proc/$1/comm" 2>/dev/null)) did not end on SIGTERM within $3 s: SIGKILL" >&2
        fi
        own_kill_started "$signal" "$1" "$2" || return 0
        end=$((SECONDS + $3))
        while own_running_started "$1" "$2" && [ "$SECONDS" -lt "$end" ]; do
            sleep 0.1
        done
    done
    ! own_running_started "$1" "$2"
}

own_kill() { # signal, pid
    [ -n "$2" ] || return 1
    [ -n "${own_started[$2]+set}" ] || {
        echo "own_kill: process $2 was not remembered when it started; no signal sent" >&2
        return 1
    }
    own_kill_started "$1" "$2" "${own_started[$2]}"
}

own_stop() { # pid, [seconds]
    [ -n "$1" ] || return 1
    [ -n "${own_started[$1]+set}" ] || {
        echo "own_stop: process $1 was not remembered when it started; no signal sent" >&2
        return 1
    }
    own_stop_started "$1" "${own_started[$1]}" "${2:-10}"
}

own_running() { # pid
    [ -n "$1" ] && [ -n "${own_started[$1]+set}" ] && own_running_started "$1" "${own_started[$1]}"
}

own_record() { # pid, file
    local start
    start="$(own_start_time "$1")" || start=gone
    echo "$1 $start" >"$2"
}

own_recorded_pid() { # file
    local pid _
    read -r pid _ <"$1" 2>/dev/null && [ -n "$pid" ] && echo "$pid"
}

own_kill_recorded() { # signal, file
    local pid start
    read -r pid start <"$2" 2>/dev/null || return 1
    own_kill_started "$1" "$pid" "$start"
}

own_stop_recorded() { # file, [seconds]
    local pid start
    read -r pid start <"$1" 2>/dev/null || return 0
    own_stop_started "$pid" "$start" "${2:-10}"
}

own_recorded_running() { # file
    local pid start
    read -r pid start <"$1" 2>/dev/null || return 1
    own_running_started "$pid" "$start"
}

# Where ids are to come round soon, as a test makes them: unless VARIABLE is 1 already, runs SCRIPT
# again with it set, in a process-id namespace of its own, where the next id can be chosen. Exits
# with status 77 (skipped) where none can be made (it needs root or user namespaces).
own_pid_namespace() { # variable, script
    [ "${!1:-}" = 1 ] && return 0
    local how
    for how in "--pid" "--user --map-root-user --pid"; do
        # shellcheck disable=SC2086
        if unshare $how --fork --mount-proc true 2>/dev/null; then
            # shellcheck disable=SC2086
            exec env "$1=1" unshare $how --fork --mount-proc bash "$2"
        fi
    done
    echo "SKIP: no process-id namespace of our own"
    exit 77
}
