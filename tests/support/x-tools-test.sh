#!/usr/bin/env bash
# tests/support/x-tools.sh and the waits of bench/app_process.sh, given what a failed step leaves
# behind. Checks, each reported on its own line:
#   an X tool given an empty window id, 0 or a word, which would wait for a click or act on another
#   window, is refused at once with a line on the script's standard error, even with the call's
#   own standard error discarded; a window id that is one still reaches the tool;
#   a wait whose condition is given an empty argument is refused at once, with a line saying so;
#   an X tool talking to a server that has stopped answering is ended after its time limit.
# Needs an X display (the suite runs under xvfb-run) and Xvfb; skipped (exit status 77) without.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -z "${DISPLAY:-}" ]; then
    echo "SKIP: no X display"
    exit 77
fi

source "$here/program-checks.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/zel-x-tools.XXXXXX")"
server=""
trap '[ -n "$server" ] && own_kill KILL "$server"; rm -rf "$work"' EXIT

# The call, in a shell of its own that has sourced the tools, with a limit of its own far longer
# than a refusal takes but short of the tools' own: a call that waits for a click is killed
# (status 137). Sets $status; its standard error goes to $work/report.
call() { # shell code
    status=0
    timeout -s KILL 20 bash -c "x_tool_seconds=60; source '$ZEL_ROOT/bench/app_process.sh'; $1" \
        >/dev/null 2>"$work/report" || status=$?
}

refused() { # shell code, what the report names
    call "$1"
    [ "$status" -eq 2 ] && grep -qF -- "$2" "$work/report" && return 0
    echo "--- status $status; standard error: $(cat "$work/report")"
    return 1
}

no_id="an empty argument (a window or process not found)"
while IFS='|' read -r code named; do
    check "refused at once: $code" refused "$code" "$named"
done <<EOF
xwininfo -id "" 2>/dev/null|xwininfo -id : $no_id
xwininfo -children -id "" 2>/dev/null|xwininfo -children -id : $no_id
xwininfo -id 0 2>/dev/null|'0' is no window id
xwininfo -id 0x000 2>/dev/null|'0x000' is no window id
xwininfo -id mixer 2>/dev/null|'mixer' is no window id
xprop -id "" WM_STATE 2>/dev/null|xprop -id  WM_STATE: $no_id
xdotool windowactivate "" 2>/dev/null|xdotool windowactivate : $no_id
xdotool mousemove --window "" 10 10 2>/dev/null|xdotool mousemove --window  10 10: $no_id
xdotool search --pid "" 2>/dev/null|xdotool search --pid : $no_id
EOF

root="$(xwininfo -root | awk '/Window id:/ { print $4 }')"
call "xwininfo -id '$root' | grep -q 'Window id: $root'"
check "a window id that is one reaches the tool ($root)" [ "$status" -eq 0 ]
call "xwininfo -children -id $((root)) | grep -q 'Root window id: $root'"
check "... in decimal too ($((root)))" [ "$status" -eq 0 ]

never() { false; }
export -f never
check "a wait given an empty argument is refused at once" \
    refused "wait_until 600 never \"\" 1" "wait_until: never  1: $no_id; not waited for"
call "wait_until 1 never 0x1"
check "... and one given none ends at its deadline" [ "$status" -eq 1 ]

# A server of its own, stopped (SIGSTOP): it takes connections into its queue and answers nothing.
start_stopped_server() {
    Xvfb -displayfd 3 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    server=$!
    own_remember "$server"
    display_known() { grep -qx '[0-9][0-9]*' "$work/display"; }
    wait_until 60 display_known && own_kill STOP "$server"
}
if ! command -v Xvfb >/dev/null; then
    echo "SKIP: no Xvfb for a server that stops answering"
elif check "a server of the test's own starts and is stopped" start_stopped_server; then
    started="$(now_ms)"
    status=0
    # Killed (status 137) if the tools' own limit does not end it first.
    timeout -s KILL 50 bash -c "x_tool_seconds=2; source '$ZEL_ROOT/bench/app_process.sh'; \
        DISPLAY=:$(cat "$work/display") xprop -root" >/dev/null 2>&1 || status=$?
    echo "--- xprop ended after $(($(now_ms) - started)) ms"
    check "an X tool that gets no answer is ended at its time limit (status $status)" [ "$status" -eq 124 ]
    own_kill CONT "$server"
    own_stop "$server"
    wait "$server" 2>/dev/null
    server=""
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
