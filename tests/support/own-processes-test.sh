#!/usr/bin/env bash
# tests/support/own-processes.sh against ids that really come round: in a process-id namespace of
# its own, where the next id can be chosen, a remembered process ends and its id is handed to a
# decoy. Checks, each reported on its own line:
#   a remembered process that still runs takes the signal;
#   once it has ended and its id names the decoy, nothing is sent (the decoy lives on), directly
#   and through a record file as another script reads it, and it no longer counts as running;
#   a process never remembered is never signalled;
#   the start time is read right when the process's name holds spaces and parentheses;
#   own_stop ends a process with SIGTERM, and one deaf to it with SIGKILL once the bound is up,
#   saying so; it sends nothing to a decoy.
# Needs root or user namespaces for the namespace; skipped (exit status 77) without.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

source "$here/own-processes.sh"
own_pid_namespace ZEL_OWN_PROCESSES_NAMESPACE "${BASH_SOURCE[0]}"

source "$here/program-checks.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/zel-own-processes.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The next process started gets that id (the namespace's own counter).
next_id_is() { echo $(($1 - 1)) >/proc/sys/kernel/ns_last_pid; }

# A process that has ended and been reaped, its id then given to a decoy that sleeps: sets $ended
# (the id, remembered and recorded in $work/record while it ran) and $decoy. It ends when told, so
# that it is surely remembered running, however late this script runs on a busy machine.
decoy_on_an_ended_id() {
    sleep 600 &
    ended=$!
    own_remember "$ended"
    own_record "$ended" "$work/record"
    own_running "$ended" || return 1
    own_kill KILL "$ended"
    wait "$ended"
    next_id_is "$ended" || return 1
    sleep 600 &
    decoy=$!
    [ "$decoy" = "$ended" ]
}
decoy_lives() { [ "$(own_start_time "$decoy")" = "$decoy_start" ]; }

check "a decoy takes over the id of a process that has ended" decoy_on_an_ended_id
decoy_start="$(own_start_time "$decoy")"

ended_not_running() { ! own_running "$ended"; }
check "the ended process no longer counts as running" ended_not_running
not_sent() { ! "$@" && decoy_lives; }
check "own_kill sends nothing to the decoy" not_sent own_kill TERM "$ended"
check "own_kill_recorded sends nothing to the decoy" not_sent own_kill_recorded KILL "$work/record"
stopped_nothing() { "$@" 2>/dev/null && decoy_lives; }
check "own_stop_recorded sends nothing to the decoy" stopped_nothing own_stop_recorded "$work/record" 1
recorded_not_running() { ! own_recorded_running "$work/record"; }
check "the recorded process no longer counts as running" recorded_not_running
sleep 600 &
stranger=$!
stranger_start="$(own_start_time "$stranger")"
stranger_lives() { [ "$(own_start_time "$stranger")" = "$stranger_start" ]; }
never_remembered_not_sent() { ! own_kill TERM "$stranger" 2>/dev/null && stranger_lives; }
check "a process never remembered is not signalled" never_remembered_not_sent

# The decoy remembered now is its own process: it takes the signal and ends by it.
own_remember "$decoy"
check "a remembered process that runs counts as running" own_running "$decoy"
check "a remembered process that runs takes the signal" own_kill TERM "$decoy"
status=0
wait "$decoy" || status=$?
check "... and ends by it (status $status)" [ "$status" -eq 143 ]
own_record "$$" "$work/self"
check "a recorded process that runs counts as running" own_recorded_running "$work/self"

# A name with spaces and parentheses, as /proc/<pid>/stat shows it between the id and the fields.
ln -s "$(command -v sleep)" "$work/odd) name (x"
"$work/odd) name (x" 600 &
odd=$!
odd_start="$(awk '{ print $22 }' <(sed 's/^.*) //; s/^/x x /' "/proc/$odd/stat"))"
check "the start time is read past a name with spaces and parentheses" [ "$(own_start_time "$odd")" = "$odd_start" ]
own_remember "$odd"
check "... and such a process takes the signal" own_kill KILL "$odd"
wait "$odd" 2>/dev/null

# Ended by SIGTERM, or else by SIGKILL once the bound is up: a program can hang in its own SIGTERM
# handler. A stopped process (SIGSTOP) is as deaf to SIGTERM as one hung in it.
stop_case() { # how, record or pid, expected status, whether SIGKILL is said
    local status=0
    "$1" "$2" 1 2>"$work/said" || return 1
    wait "$pid" || status=$?
    [ "$status" -eq "$3" ] || { echo "--- ended with status $status"; return 1; }
    if [ "$4" = said ]; then
        grep -q "^--- process $pid (sleep) did not end on SIGTERM within 1 s: SIGKILL$" "$work/said" ||
            { echo "--- said: $(cat "$work/said")"; return 1; }
    else
        [ ! -s "$work/said" ] || { echo "--- said: $(cat "$work/said")"; return 1; }
    fi
}
sleep 600 &
pid=$!
own_remember "$pid"
check "own_stop ends a process by SIGTERM" stop_case own_stop "$pid" 143 quiet
(trap '' TERM && exec sleep 600) &
pid=$!
own_remember "$pid"
check "own_stop ends a process that ignores SIGTERM by SIGKILL, and says so" stop_case own_stop "$pid" 137 said
sleep 600 &
pid=$!
own_record "$pid" "$work/stopped"
own_remember "$pid"
own_kill STOP "$pid"
check "own_stop_recorded ends a stopped process by SIGKILL, and says so" \
    stop_case own_stop_recorded "$work/stopped" 137 said

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
