#!/usr/bin/env bash
# A private desktop for one test: its own Xvfb display with a real window manager and a
# notification area, torn down when the test ends. Each test gets a display of its own, so desktop
# tests run side by side and never disturb the bare display the other tests share.
#
#   desktop-session.sh [--wm NAME] [--tray NAME] [--no-tray] [--screen WIDTHxHEIGHT] [--] command [args...]
#       Runs the command on the private display (1920x1080 unless --screen says otherwise) and exits
#       with its status. The window manager (openbox unless named) and the notification area
#       (trayer unless named) are ready before the command starts. ZEL_DESKTOP_WM and
#       ZEL_DESKTOP_TRAY name them too; the options win.
#       Window managers: openbox, xfwm4, icewm (its task bar off, so the session's area holds the
#       tray, unless that area is icewm's own), jwm (its default configuration, its own tray along
#       the bottom included), fluxbox (its default configuration, written on first start, its own
#       tray in the toolbar included), none.
#       Notification areas: trayer, tint2, jwm and fluxbox (the tray of jwm or of fluxbox, the
#       session's window manager, and the default with either), icewm (the tray in icewm's task bar,
#       which it then shows; icewm must be the session's window manager), none (--no-tray is --tray
#       none).
#   desktop-session.sh wm start [NAME] | stop | kill
#       From inside a session: starts a window manager (the session's by default) and returns once
#       it manages the screen; stops the running one (SIGTERM) once it has gone; or kills it with
#       SIGKILL, which leaves its properties on the root window as a crash does. Either returns once
#       the X server has let go of the root window for it too (no client redirects the root
#       window's children any more), which may be a while after its process has gone: a window
#       mapped before then waits for a window manager that will never answer.
#   desktop-session.sh display kill
#       From inside a session: kills the session's X server with SIGKILL, as a crash ends it, and
#       returns once it has gone; its clients lose their connection. Nothing runs on the display
#       after that, and the session ends with the command.
#   desktop-session.sh tray start [NAME] | stop | kill | takeover | refused
#       From inside a session: starts a notification area (the session's by default) and returns
#       once it has taken the tray selection; stops it (SIGTERM) or kills it (SIGKILL) and returns
#       once the selection is free; or lets a second area take the selection over from the running
#       one, which stays: icewm with its task bar replaces the window manager and its tray takes the
#       selection; or starts trayer beside the running area, which refuses the selection, shows its
#       panel over the running one's and is stopped (SIGTERM), returning once it has gone. The trays
#       of jwm, fluxbox and icewm come and go with their window manager: stopped or killed, it ends;
#       started, it starts that window manager when none runs.
#
# Inside a session: DISPLAY is the private display; ZEL_DESKTOP_SESSION names this script and
# ZEL_DESKTOP_STATE its working folder (process ids with their start times, names and the servers'
# logs). The window manager and the notification area are started by one call and stopped by
# another, so neither stays anybody's child: each is signalled only while its id still names the
# process started then (tests/support/own-processes.sh). Whatever the session stops with SIGTERM
# (the window manager, the notification area, the X server) gets SIGKILL when it has not ended
# within $stop_seconds: a program can hang in its own SIGTERM handler, and would outlive the test.
# The command brings its own program: CTest hands the application ($<TARGET_FILE:zel_app>) to the
# script tests as their first argument and to the runner zel_tests_desktop as ZEL_APP.
# ZEL_DESKTOP_PROBE names the zel_desktop_probe built beside the tests (CTest sets it; by default
# build/test/zel_desktop_probe), which tells whether the tray selection is owned.
# Script tests source tests/support/program-checks.sh (checks, waits with deadlines, a sandbox for
# the program's files); runner tests build on tests/desktop/DesktopFixture.h (a window manager on
# the simulated bus, the desktop seen and given real mouse and keyboard input through XTest).
set -uo pipefail

self="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
probe="${ZEL_DESKTOP_PROBE:-$(dirname "$self")/../../build/test/zel_desktop_probe}"

# Generous: a loaded two-core machine under the sanitizers is slow to start anything.
deadline_seconds=60
# How long a process stopped with SIGTERM has to end before it gets SIGKILL.
stop_seconds=10

die() {
    echo "desktop-session: $*" >&2
    exit 1
}

source "$(dirname "$self")/../support/program-checks.sh"

# --- notification areas

tray_owner() { x_bounded "$probe" tray-owner 2>/dev/null; }
tray_owned() { x_bounded "$probe" tray-owner >/dev/null 2>&1; }
tray_free() {
    x_bounded "$probe" tray-owner >/dev/null 2>&1
    [ $? -eq 1 ]
}

# The notification areas that are part of a window manager, and come and go with it.
tray_of_wm() { [ "$1" = jwm ] || [ "$1" = fluxbox ] || [ "$1" = icewm ]; }

tray_start() { # name
    local name="${1:-$(cat "$state/tray.default")}"
    [ -x "$probe" ] || die "no probe at $probe (set ZEL_DESKTOP_PROBE)"
    if tray_of_wm "$name"; then
        [ "$(cat "$state/wm.name" 2>/dev/null)" = "$name" ] || die "the $name tray needs $name as the window manager"
        [ -s "$state/wm.pid" ] || wm_start "$name"
        echo "$name" >"$state/tray.name"
        wait_until "$deadline_seconds" tray_owned || die "$name's tray never took the tray selection"
        return 0
    fi
    # A second notification area would not take the selection from the first.
    tray_owned && die "a notification area is running already"
    case "$name" in
    # As a user starts it: a bar along the bottom edge, 26 pixels high.
    trayer) XDG_CONFIG_HOME="$state/config" trayer >>"$state/tray.log" 2>&1 & ;;
    # Its own default panel, written on first start, without a compositor.
    tint2) XDG_CONFIG_HOME="$state/config" tint2 >>"$state/tray.log" 2>&1 & ;;
    none) return 0 ;;
    *) die "unknown notification area '$name'" ;;
    esac
    own_record $! "$state/tray.pid"
    # Its end, a kill by a test among them, is the test's business, not a job to report.
    disown $!
    echo "$name" >"$state/tray.name"
    wait_until "$deadline_seconds" tray_owned || die "$name never took the tray selection"
}

tray_end() { # signal
    if tray_of_wm "$(cat "$state/tray.name" 2>/dev/null)"; then
        wm_end "$1"
        wait_until "$deadline_seconds" tray_free || die "the tray selection stayed owned"
        return 0
    fi
    [ -s "$state/tray.pid" ] || return 0
    # One that has ended by itself has nothing left to signal.
    if [ "$1" = KILL ]; then
        own_kill_recorded KILL "$state/tray.pid"
    else
        own_stop_recorded "$state/tray.pid" "$stop_seconds" || die "the notification area did not end"
    fi
    rm -f "$state/tray.pid"
    wait_until "$deadline_seconds" tray_free || die "the tray selection stayed owned"
}

tray_takeover() {
    local before
    before="$(tray_owner)" || die "takeover: no notification area to take over from"
    printf 'ShowTaskBar=1\nTaskBarShowTray=1\n' >"$state/icewm-tray.prefs"
    wm_end TERM
    ICEWM_PRIVCFG="$state/config/icewm" icewm -c "$state/icewm-tray.prefs" >>"$state/wm.log" 2>&1 &
    own_record $! "$state/wm.pid"
    disown $!
    echo icewm >"$state/wm.name"
    owner_changed() { local now; now="$(tray_owner)" && [ "$now" != "$before" ]; }
    wait_until "$deadline_seconds" wm_ready || die "icewm did not start"
    wait_until "$deadline_seconds" owner_changed || die "icewm's tray never took the selection"
}

# A second area while one holds the selection: it says so, shows its panel all the same, and ends.
# Bash reaps it the moment it ends, so its id is signalled only while it still names this trayer.
tray_refused() {
    local before pid
    before="$(tray_owner)" || die "refused: no notification area runs"
    : >"$state/refused.log"
    XDG_CONFIG_HOME="$state/config" trayer >>"$state/refused.log" 2>&1 &
    pid=$!
    own_remember "$pid"
    disown "$pid"
    refused() { grep -q "another systray already running" "$state/refused.log"; }
    panel_shown() { xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; }
    wait_until "$deadline_seconds" refused || die "trayer did not refuse the selection"
    wait_until "$deadline_seconds" panel_shown || die "trayer never showed its panel"
    own_stop "$pid" "$stop_seconds" || die "trayer did not end"
    [ "$(tray_owner)" = "$before" ] || die "the running area lost the selection"
}

# --- window managers

# The window the running window manager names on the root window still exists: a killed one
# leaves the property behind, naming a window that has gone.
wm_ready() {
    local check
    check="$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ { print $NF }')"
    [ -n "$check" ] && xwininfo -id "$check" >/dev/null 2>&1
}
wm_gone() { ! wm_ready; }

wm_start() { # name
    local name="${1:-$(cat "$state/wm.default")}"
    case "$name" in
    openbox) XDG_CONFIG_HOME="$state/config" openbox --sm-disable >>"$state/wm.log" 2>&1 & ;;
    # Its settings come over D-Bus: a session bus of its own. The shell becomes xfwm4, so that
    # killing the recorded process kills the window manager itself.
    xfwm4)
        rm -f "$state/wm.shell"
        XDG_CONFIG_HOME="$state/config" dbus-run-session -- \
            sh -c 'echo $$ >"$1"; exec xfwm4 --compositor=off --sm-client-disable' sh "$state/wm.shell" \
            >>"$state/wm.log" 2>&1 &
        wait_until "$deadline_seconds" test -s "$state/wm.shell" || die "xfwm4 did not start"
        own_record "$(cat "$state/wm.shell")" "$state/wm.pid"
        ;;
    # Without its task bar, whose tray would take the selection from the session's area, unless
    # that tray is the session's area.
    icewm)
        mkdir -p "$state/config/icewm"
        if [ "$(cat "$state/tray.default")" = icewm ]; then
            printf 'ShowTaskBar=1\nTaskBarShowTray=1\n' >"$state/icewm.prefs"
        else
            printf 'ShowTaskBar=0\n' >"$state/icewm.prefs"
        fi
        ICEWM_PRIVCFG="$state/config/icewm" icewm -c "$state/icewm.prefs" >>"$state/wm.log" 2>&1 &
        ;;
    # As installed: the system configuration, whatever the user's own says.
    jwm) jwm -f /etc/jwm/system.jwmrc >>"$state/wm.log" 2>&1 & ;;
    # A user's first start: it writes its default configuration into a home folder of its own.
    fluxbox)
        mkdir -p "$state/fluxbox-home"
        HOME="$state/fluxbox-home" fluxbox >>"$state/wm.log" 2>&1 &
        ;;
    none) return 0 ;;
    *) die "unknown window manager '$name'" ;;
    esac
    [ "$name" = xfwm4 ] || own_record $! "$state/wm.pid"
    disown $!
    echo "$name" >"$state/wm.name"
    wait_until "$deadline_seconds" wm_ready || {
        cat "$state/wm.log" >&2
        die "$name did not start"
    }
}

wm_end() { # signal
    [ -s "$state/wm.pid" ] || return 0
    mv "$state/wm.pid" "$state/wm.ended"
    # One that has ended by itself has nothing left to signal.
    if [ "$1" = KILL ]; then
        own_kill_recorded KILL "$state/wm.ended"
        process_gone() { ! own_recorded_running "$state/wm.ended"; }
        wait_until "$deadline_seconds" process_gone || die "the window manager did not end"
    else
        own_stop_recorded "$state/wm.ended" "$stop_seconds" || die "the window manager did not end"
    fi
    x_tool_seconds=$((deadline_seconds + 10)) x_bounded "$probe" root-released "$deadline_seconds" ||
        die "the X server still redirects the root window to the window manager that has ended"
    [ "$1" = KILL ] || wait_until "$deadline_seconds" wm_gone || die "the window manager's check window stayed"
}

# --- the X server

display_kill() {
    local pid number
    pid="$(own_recorded_pid "$state/xvfb.pid")" || die "display kill: no X server recorded"
    number="$(cat "$state/display")"
    own_kill_recorded KILL "$state/xvfb.pid"
    server_gone() { ! own_recorded_running "$state/xvfb.pid"; }
    wait_until "$deadline_seconds" server_gone || die "the X server did not end"
    rm -f "$state/xvfb.pid"
    # A killed server leaves its socket behind (and its lock, where it took one), taken away here
    # unless a server started since has taken the number over.
    if [ "$(cat "/tmp/.X$number-lock" 2>/dev/null | tr -d ' \n')" = "$pid" ]; then
        rm -f "/tmp/.X$number-lock"
    fi
    if ! timeout 30 xprop -display ":$number" -root >/dev/null 2>&1; then
        rm -f "/tmp/.X11-unix/X$number"
    fi
}

# --- from inside a session

if [ "${1:-}" = "tray" ] || [ "${1:-}" = "wm" ] || [ "${1:-}" = "display" ]; then
    [ -n "${ZEL_DESKTOP_SESSION:-}" ] && [ -n "${ZEL_DESKTOP_STATE:-}" ] || die "$1: not inside a session"
    state="$ZEL_DESKTOP_STATE"
    case "$1 ${2:-}" in
    "tray start") tray_start "${3:-}" ;;
    "tray stop") tray_end TERM ;;
    "tray kill") tray_end KILL ;;
    "tray takeover") tray_takeover ;;
    "tray refused") tray_refused ;;
    "wm start") wm_start "${3:-}" ;;
    "wm stop") wm_end TERM ;;
    "wm kill") wm_end KILL ;;
    "display kill") display_kill ;;
    *) die "usage: desktop-session.sh tray start [NAME]|stop|kill|takeover|refused, wm start [NAME]|stop|kill, or display kill" ;;
    esac
    exit 0
fi

# --- a new session

wm_name="${ZEL_DESKTOP_WM:-openbox}"
tray_name="${ZEL_DESKTOP_TRAY:-trayer}"
tray_named="${ZEL_DESKTOP_TRAY:-}"
screen=1920x1080
while [ $# -gt 0 ]; do
    case "$1" in
    --screen) screen="${2:?--screen needs WIDTHxHEIGHT}"; shift ;;
    --wm) wm_name="${2:?--wm needs a name}"; shift ;;
    --tray) tray_name="${2:?--tray needs a name}"; tray_named=1; shift ;;
    --no-tray) tray_name=none; tray_named=1 ;;
    --) shift; break ;;
    -*) die "unknown option $1" ;;
    *) break ;;
    esac
    shift
done
[ $# -gt 0 ] || die "usage: desktop-session.sh [--wm NAME] [--tray NAME] [--no-tray] [--screen WIDTHxHEIGHT] [--] command [args...]"
[[ "$screen" =~ ^[0-9]+x[0-9]+$ ]] || die "--screen takes WIDTHxHEIGHT, not '$screen'"
# jwm and fluxbox bring their own trays, which take the selection from any other.
if { [ "$wm_name" = jwm ] || [ "$wm_name" = fluxbox ]; } && [ -z "$tray_named" ]; then tray_name="$wm_name"; fi

state="$(mktemp -d "${TMPDIR:-/tmp}/zel-desktop.XXXXXX")"
mkdir -m 0700 "$state/config"
echo "$wm_name" >"$state/wm.default"
# "none" starts nothing; a test that starts an area later gets trayer unless it names one.
[ "$tray_name" = none ] && echo trayer >"$state/tray.default" || echo "$tray_name" >"$state/tray.default"
xvfb_pid=""
cleanup() {
    local record
    # Whatever has ended by itself (the clients of a server that was killed among them) is left
    # alone: its id may name another process by now. The server goes last, so that nothing is
    # left talking to a display that has gone.
    for record in "$state/tray.pid" "$state/wm.pid"; do
        [ -s "$record" ] && own_stop_recorded "$record" "$stop_seconds"
    done
    if [ -n "$xvfb_pid" ]; then
        own_stop "$xvfb_pid" "$stop_seconds"
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$state"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# The server picks a free display number itself and writes it once it takes connections.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$state/display" \
    >"$state/xvfb.log" 2>&1 &
xvfb_pid=$!
own_remember "$xvfb_pid"
own_record "$xvfb_pid" "$state/xvfb.pid"
display_known() { [ -s "$state/display" ] && grep -q '^[0-9]*$' "$state/display"; }
wait_until "$deadline_seconds" display_known || {
    cat "$state/xvfb.log" >&2
    die "Xvfb did not start"
}
export DISPLAY=":$(cat "$state/display")"
# The outer display's cookie means nothing here; the private server takes local clients as they come.
unset XAUTHORITY

export ZEL_DESKTOP_SESSION="$self" ZEL_DESKTOP_STATE="$state" ZEL_DESKTOP_PROBE="$probe"
wm_start "$wm_name"
tray_start "$tray_name"

"$@"
status=$?
if [ "$status" -ne 0 ]; then
    for log in wm tray; do
        [ -s "$state/$log.log" ] && { echo "--- $log ($(cat "$state/$log.name" 2>/dev/null)):"; cat "$state/$log.log"; } >&2
    done
fi
exit "$status"
