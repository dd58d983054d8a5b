#!/usr/bin/env bash
# The application started twice on the simulated ZEL 16: a later launch hands its command line
# to the running one (A) and ends. Checks, each reported on its own line:
#   "-hide" exits 0 and A logs it (and A's windows close);
#   no arguments maps window 0;
#   "-exitall", and SIGTERM, each end A with exit status 0 and the state file written.
# A later launch that found no running instance would run for good, hence the time limits.
# Usage: single-instance.sh <application binary>. Needs an X display (the suite runs under xvfb-run).
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/program-checks.sh"
program_script single-instance "$@"

start_listening_app
check "A opens window 0 on its first run" wait_until 60 has_window

check "a launch with -hide exits 0" timeout 30 "$app" -hide
check "A logs the -hide it was handed" wait_until 30 app_logged "-hide"
check "A's windows close on -hide" wait_until 30 has_no_window

check "a launch with no arguments exits 0" timeout 30 "$app"
check "a launch with no arguments maps window 0" wait_until 30 has_window

rm -f "$state"
check "a launch with -exitall exits 0" timeout 30 "$app" -exitall
check "-exitall ends A with exit status 0" app_exit_status
check "-exitall leaves the state file written" test -s "$state"
check "A removes its socket as it ends" test ! -e "$socket"

start_listening_app
wait_until 60 has_window
rm -f "$state"
check "A still runs to take SIGTERM" own_kill TERM "$pid"
check "SIGTERM ends A with exit status 0" app_exit_status
check "SIGTERM leaves the state file written" test -s "$state"

finish "A's output"
