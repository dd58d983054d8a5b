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

# program_sandbox NAME: a fresh folder $work holding the program's settings ($XDG_CONFIG_HOME)
# and runtime files ($XDG_RUNTIME_DIR), with the network on loopback. At exit the program still
# running as $pid is killed and the folder removed.
program_sandbox() {
    work="$(mktemp -d "${TMPDIR:-/tmp}/zel-$1.XXXXXX")"
    export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 0700 "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    export ZEL_NET_LOOPBACK_ONLY=1
    # The test build is the sanitizer build: leaks at exit are not what these scripts check.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
    state="$XDG_CONFIG_HOME/Quorvel/ZEL/state.xml"
    socket="$XDG_RUNTIME_DIR/zel/instance.sock"
    pid=""
    trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
}

# finish TITLE LOG: shows the log under TITLE when a check failed, prints the count and exits 0
# only when none failed.
finish() {
    if [ "$failed" -gt 0 ]; then
        echo "--- $1:"
        cat "$2"
    fi
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}
