# Sourced by the test scripts that report each check on a line of its own: check runs one and
# counts it, wait_until waits for a condition, report prints the count and gives the verdict.

passed=0
failed=0

check() { # name, then the command that must succeed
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

wait_until() { # seconds, then the condition
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.1
    done
}

report() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
