#!/usr/bin/env bash
# The session stops its notification area and its window manager only while their recorded ids
# still name them. Each is started, then ends by itself (killed behind the session's back, as a
# crash ends it), and its id is handed to a decoy; the session's stop leaves the decoy alone. The
# ids are made to come round in a process-id namespace of the test's own, where the next id can be
# chosen; the X server stays outside it, as a server in there would take the lock files of the
# servers outside for stale ones. Checks, each reported on its own line.
# Usage: recycled-ids.sh, under tests/desktop/desktop-session.sh. Needs root or user namespaces;
# skipped (exit status 77) without.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[ -n "${ZEL_DESKTOP_SESSION:-}" ] || { echo "run under tests/desktop/desktop-session.sh"; exit 1; }

if [ "${ZEL_RECYCLED_IDS_NAMESPACE:-}" != 1 ]; then
    # The session's own area and manager are stopped from here, where their ids mean them.
    "$ZEL_DESKTOP_SESSION" tray stop || { echo "FAIL: the session's notification area did not stop"; exit 1; }
    "$ZEL_DESKTOP_SESSION" wm stop || { echo "FAIL: the session's window manager did not stop"; exit 1; }
fi
source "$here/../support/own-processes.sh"
own_pid_namespace ZEL_RECYCLED_IDS_NAMESPACE "${BASH_SOURCE[0]}"

source "$here/../support/program-checks.sh"
state="$ZEL_DESKTOP_STATE"
deadline=60

# The next process started gets that id (the namespace's own counter).
next_id_is() { echo $(($1 - 1)) >/proc/sys/kernel/ns_last_pid; }

# The recorded process ends (SIGKILL, while its record still names it) and is reaped; a decoy then
# takes its id: sets $decoy.
ends_and_id_goes_to_a_decoy() { # record file
    local ended
    ended="$(own_recorded_pid "$1")" || return 1
    own_kill_recorded KILL "$1" || return 1
    reaped() { [ ! -e "/proc/$ended" ]; }
    wait_until "$deadline" reaped || return 1
    next_id_is "$ended" || return 1
    sleep 600 &
    decoy=$!
    own_remember "$decoy"
    [ "$decoy" = "$ended" ]
}
end_decoy() {
    own_kill KILL "$decoy"
    wait "$decoy" 2>/dev/null
}

check "trayer starts" "$ZEL_DESKTOP_SESSION" tray start trayer
check "trayer ends by itself and a decoy takes its id" ends_and_id_goes_to_a_decoy "$state/tray.pid"
check "the session's tray stop returns" "$ZEL_DESKTOP_SESSION" tray stop
check "... and leaves the decoy alone" own_running "$decoy"
end_decoy

check "openbox starts" "$ZEL_DESKTOP_SESSION" wm start openbox
check "openbox ends by itself and a decoy takes its id" ends_and_id_goes_to_a_decoy "$state/wm.pid"
check "the session's wm stop returns" "$ZEL_DESKTOP_SESSION" wm stop
check "... and leaves the decoy alone" own_running "$decoy"
end_decoy

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
