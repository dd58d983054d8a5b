#!/usr/bin/env bash
# What tests/desktop/desktop-session.sh leaves behind when it stops a window manager or a
# notification area, and when it ends. Checks, each reported on its own line:
#   `wm stop` and `tray stop` end a window manager and a notification area that SIGTERM does not
#   end (stopped with SIGSTOP, as deaf to it as fluxbox hung in its own handler) with SIGKILL;
#   `wm kill` returns only once the X server has let go of the root window for the killed window
#   manager, whose connection here outlives its process by a few seconds (a process of the test's
#   holds its sockets, as a child that inherited them would): a window mapped right after it shows;
#   a session whose window manager and notification area SIGTERM does not end ends all the same,
#   and leaves neither of them, nor its X server, running.
# Usage: session-stops.sh, with ZEL_DESKTOP_PROBE naming zel_desktop_probe. Starts its sessions
# itself. Holding another process's sockets needs pidfd_getfd and the right to trace it; that case
# is skipped without.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../support/program-checks.sh"
deadline=60

# --- Inside a session

# The process recorded in the session's record file ended, with SIGKILL: it said so.
ended_by_kill() { # record, the session command's standard error
    ! own_recorded_running "$1" && grep -q "did not end on SIGTERM within .* s: SIGKILL" "$2"
}

# Holds the sockets of the process (its X connection among them) until the seconds are up, then
# lets them go; prints "held" once it holds them, or why it cannot. Arguments: pid, seconds.
read -r -d '' hold_sockets <<'PYTHON'
import ctypes, os, sys, time

libc = ctypes.CDLL(None, use_errno=True)
pidfd_getfd = 438
pid, seconds = int(sys.argv[1]), float(sys.argv[2])
held = []
try:
    pidfd = os.pidfd_open(pid)
    for name in os.listdir("/proc/%d/fd" % pid):
        if os.readlink("/proc/%d/fd/%s" % (pid, name)).startswith("socket:"):
            fd = libc.syscall(pidfd_getfd, pidfd, int(name), 0)
            if fd < 0:
                raise OSError(ctypes.get_errno(), os.strerror(ctypes.get_errno()))
            held.append(fd)
except OSError as error:
    print("cannot hold the sockets of process %d: %s" % (pid, error), flush=True)
    sys.exit(1)
print("held" if held else "process %d has no socket" % pid, flush=True)
time.sleep(seconds)
PYTHON

inside() {
    local state="$ZEL_DESKTOP_STATE"
    cp "$state/wm.pid" "$work/wm.pid"
    own_kill_recorded STOP "$state/wm.pid"
    check "wm stop returns with the window manager deaf to SIGTERM" \
        "$ZEL_DESKTOP_SESSION" wm stop 2>"$work/wm-stop.log"
    check "... which took SIGKILL" ended_by_kill "$work/wm.pid" "$work/wm-stop.log"

    cp "$state/tray.pid" "$work/tray.pid"
    own_kill_recorded STOP "$state/tray.pid"
    check "tray stop returns with the notification area deaf to SIGTERM" \
        "$ZEL_DESKTOP_SESSION" tray stop 2>"$work/tray-stop.log"
    check "... which took SIGKILL" ended_by_kill "$work/tray.pid" "$work/tray-stop.log"

    check "the window manager starts again" "$ZEL_DESKTOP_SESSION" wm start
    python3 -c "$hold_sockets" "$(own_recorded_pid "$state/wm.pid")" 5 >"$work/holder.out" 2>&1 &
    local holder=$!
    own_remember "$holder"
    holding() { [ -s "$work/holder.out" ]; }
    wait_until "$deadline" holding
    if [ "$(cat "$work/holder.out")" != held ]; then
        echo "SKIP: $(cat "$work/holder.out")"
        stop_program "$holder"
        return
    fi
    check "wm kill returns while another process holds the window manager's connection" \
        "$ZEL_DESKTOP_SESSION" wm kill
    check "... once the root window is no longer redirected" x_bounded "$ZEL_DESKTOP_PROBE" root-released 0
    xmessage -title zel-after-kill "mapped after the kill" 2>/dev/null &
    local after=$!
    own_remember "$after"
    after_shown() { [ -n "$(xdotool search --onlyvisible --name '^zel-after-kill$' 2>/dev/null)" ]; }
    check "... and a window mapped then shows" wait_until "$deadline" after_shown
    stop_program "$after"
    stop_program "$holder"
}

# The window manager and the notification area stopped (SIGSTOP) as the session's command ends.
deafen() {
    local record
    for record in wm tray xvfb; do cp "$ZEL_DESKTOP_STATE/$record.pid" "$work/deaf-$record.pid"; done
    own_kill_recorded STOP "$ZEL_DESKTOP_STATE/wm.pid" && own_kill_recorded STOP "$ZEL_DESKTOP_STATE/tray.pid"
}

case "${1:-}" in
inside)
    work="$2"
    inside
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
    ;;
deafen)
    work="$2"
    deafen
    exit
    ;;
esac

# --- Sessions

[ -x "${ZEL_DESKTOP_PROBE:-}" ] || { echo "set ZEL_DESKTOP_PROBE to the zel_desktop_probe built"; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/zel-session-stops.XXXXXX")"
# Whatever a failed check left running goes with the test.
trap 'for record in "$work"/*.pid; do own_kill_recorded KILL "$record"; done; rm -rf "$work"' EXIT

session="$here/desktop-session.sh"
bash "$session" --wm openbox --tray trayer -- bash "${BASH_SOURCE[0]}" inside "$work"
status=$?
check "the stops inside a session pass (status $status)" [ "$status" -eq 0 ]

# In the foreground: in a process group of its own, as plain timeout makes, the session would leave
# its stopped processes in an orphaned group when it ends, and the kernel would wake them.
check "a session whose window manager and notification area SIGTERM does not end, ends" \
    timeout --foreground -s KILL $((deadline * 2)) bash "$session" --wm openbox --tray trayer -- \
    bash "${BASH_SOURCE[0]}" deafen "$work"
for record in wm tray xvfb; do
    gone() { ! own_recorded_running "$work/deaf-$record.pid"; }
    check "... and leaves no $record running" gone
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
