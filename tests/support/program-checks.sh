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

# wait_until and the program's process readings.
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
    trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
}

app_logged() { grep -qF -- "$1" "$log"; }
app_ended() { ! kill -0 "$pid" 2>/dev/null; }
is_listening() { [ -S "$socket" ]; }

# Starts the program as $pid, its output added to $log, and returns once it listens for later
# launches; exits 1 when it never does.
start_listening_app() {
    "$app" >>"$log" 2>&1 &
    pid=$!
    wait_until "$deadline" is_listening || { echo "the program never listened at $socket"; cat "$log"; exit 1; }
}

# Waits for the program's end and returns its exit status; 124 when it did not end in time and was
# killed, its socket removed so that the next start is not taken as listening already.
app_exit_status() {
    if ! wait_until "$deadline" app_ended; then
        kill -KILL "$pid" 2>/dev/null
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
