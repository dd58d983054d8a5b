#!/usr/bin/env bash
# A private desktop for one test: its own Xvfb display with a real window manager (openbox) and a
# notification area (trayer), torn down when the test ends. Each test gets a display of its own,
# so desktop tests run side by side and never disturb the bare display the other tests share.
#
#   desktop-session.sh [--no-tray] [--] command [args...]
#       Runs the command on the private display and exits with its status. The window manager,
#       and unless --no-tray the notification area, are ready before the command starts.
#   desktop-session.sh tray start|stop
#       From inside a session: starts the notification area and returns once it has taken the
#       tray selection, or stops it and returns once the selection is free. A test that wants a
#       notification area late (or none at all) runs under --no-tray, or stops it first.
#
# Inside a session: DISPLAY is the private display; ZEL_DESKTOP_SESSION names this script and
# ZEL_DESKTOP_STATE its working folder (the notification area's process id and the servers' logs).
# The command brings its own program: CTest hands the application ($<TARGET_FILE:zel_app>) to the
# script tests as their first argument and to the runner zel_tests_desktop as ZEL_APP.
# ZEL_DESKTOP_PROBE names the zel_desktop_probe built beside the tests (CTest sets it; by default
# build/test/zel_desktop_probe), which tells whether the tray selection is owned.
set -uo pipefail

self="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
probe="${ZEL_DESKTOP_PROBE:-$(dirname "$self")/../../build/test/zel_desktop_probe}"

# Generous: a loaded two-core machine under the sanitizers is slow to start anything.
deadline_seconds=60

die() {
    echo "desktop-session: $*" >&2
    exit 1
}

wait_until() { # seconds, then the condition
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.05
    done
}

tray_owned() { "$probe" tray-owner >/dev/null 2>&1; }
tray_free() {
    "$probe" tray-owner >/dev/null 2>&1
    [ $? -eq 1 ]
}

tray_start() {
    [ -x "$probe" ] || die "no probe at $probe (set ZEL_DESKTOP_PROBE)"
    # A second notification area would take the selection from the first.
    tray_owned && die "a notification area is running already"
    # As a user starts it: a bar along the bottom edge, 26 pixels high.
    XDG_CONFIG_HOME="$state/config" trayer >>"$state/trayer.log" 2>&1 &
    echo $! >"$state/trayer.pid"
    wait_until "$deadline_seconds" tray_owned || die "trayer never took the tray selection"
}

tray_stop() {
    local pid
    pid="$(cat "$state/trayer.pid" 2>/dev/null)" || return 0
    rm -f "$state/trayer.pid"
    kill "$pid" 2>/dev/null
    wait_until "$deadline_seconds" tray_free || die "the tray selection stayed owned"
}

if [ "${1:-}" = "tray" ]; then
    [ -n "${ZEL_DESKTOP_SESSION:-}" ] && [ -n "${ZEL_DESKTOP_STATE:-}" ] || die "tray: not inside a session"
    state="$ZEL_DESKTOP_STATE"
    case "${2:-}" in
    start) tray_start ;;
    stop) tray_stop ;;
    *) die "usage: desktop-session.sh tray start|stop" ;;
    esac
    exit 0
fi

with_tray=1
while [ $# -gt 0 ]; do
    case "$1" in
    --no-tray) with_tray=0 ;;
    --) shift; break ;;
    -*) die "unknown option $1" ;;
    *) break ;;
    esac
    shift
done
[ $# -gt 0 ] || die "usage: desktop-session.sh [--no-tray] [--] command [args...]"

state="$(mktemp -d "${TMPDIR:-/tmp}/zel-desktop.XXXXXX")"
mkdir -m 0700 "$state/config"
xvfb_pid=""
wm_pid=""
cleanup() {
    local pid
    pid="$(cat "$state/trayer.pid" 2>/dev/null)" && kill "$pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$state"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# The server picks a free display number itself and writes it once it takes connections.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$state/display" \
    >"$state/xvfb.log" 2>&1 &
xvfb_pid=$!
display_known() { [ -s "$state/display" ] && grep -q '^[0-9]*$' "$state/display"; }
wait_until "$deadline_seconds" display_known || {
    cat "$state/xvfb.log" >&2
    die "Xvfb did not start"
}
export DISPLAY=":$(cat "$state/display")"
# The outer display's cookie means nothing here; the private server takes local clients as they come.
unset XAUTHORITY

XDG_CONFIG_HOME="$state/config" openbox --sm-disable >"$state/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until "$deadline_seconds" wm_ready || {
    cat "$state/openbox.log" >&2
    die "openbox did not start"
}

export ZEL_DESKTOP_SESSION="$self" ZEL_DESKTOP_STATE="$state" ZEL_DESKTOP_PROBE="$probe"
[ "$with_tray" -eq 1 ] && tray_start

"$@"
status=$?
if [ "$status" -ne 0 ]; then
    for log in openbox trayer; do
        [ -s "$state/$log.log" ] && { echo "--- $log:"; cat "$state/$log.log"; } >&2
    done
fi
exit "$status"
