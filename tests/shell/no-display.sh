#!/usr/bin/env bash
# The application with DISPLAY naming a display that has no server behind it, on the simulated
# ZEL 16. Checks, each reported on its own line:
#   started so, it says so in one line on stderr and ends with exit status 1 before it has done
#   anything: no crash, no framework assertion, nothing on stdout, no state file, and a start on
#   the real display afterwards runs;
#   a later launch hands its command line to the instance running on the real display all the
#   same, with DISPLAY naming the dead display or empty: "-hide" closes its windows, "-exitall"
#   ends it, and every launch exits 0.
# Usage: no-display.sh <application binary>. Needs an X display (the suite runs under xvfb-run).
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/program-checks.sh"
program_script no-display "$@"

dead="$(free_display_number 86 999)" || { echo "no free display number"; exit 1; }
echo "--- DISPLAY=:$dead has no server"

# The start with the dead display; a program that hangs is killed at the deadline.
errors="$work/errors.log" output="$work/output.log"
status=0
DISPLAY=":$dead" timeout -s KILL "$deadline" "$app" >"$output" 2>"$errors" || status=$?
cat "$output" "$errors" >>"$log"
said_only() { # line
    [ "$(cat "$errors")" = "$1" ] && return 0
    echo "--- stderr:"
    cat "$errors"
    return 1
}
check "a start without a display ends with exit status 1 (it ended with $status)" [ "$status" -eq 1 ]
check "... and says only that on stderr" said_only "ZEL: cannot open the X display ':$dead'"
# The device and the network are not touched, and they would say so on stdout.
check "... and nothing on stdout: nothing else was started" test ! -s "$output"
check_clean_log "a start without a display"
check "... and writes no state file" test ! -e "$state"

# A start on the real display afterwards: nothing the failed start left stands in its way.
start_listening_app
check "a start on the real display afterwards opens window 0" wait_until "$deadline" has_window

check "a launch with -hide and DISPLAY empty exits 0" env DISPLAY= timeout "$deadline" "$app" -hide
check "... and the running instance's windows close" wait_until "$deadline" has_no_window
check "a launch with -exitall and DISPLAY=:$dead exits 0" env DISPLAY=":$dead" timeout "$deadline" "$app" -exitall
check "... and the running instance ends with exit status 0" app_exit_status

finish "the program's output"
