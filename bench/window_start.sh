#!/usr/bin/env bash
# Start-up time of the Release application to its mapped ZEL 16 mixer on the desktops a user may
# have: a bare display, no window manager (a notification area only), openbox, and a window manager
# killed with SIGKILL that left its properties on the root window. Each figure is the median of five
# warm starts: the configuration folder already holds the state of a first run.
#
#     bash bench/window_start.sh [--app <binary>]
#
# A benchmark, not a test: it asserts nothing and prints the figures with their target (each within
# 1.5x of the bare display's). It builds through scripts/run-app.sh unless --app names a program;
# the desktops come from tests/desktop/desktop-session.sh (Xvfb, openbox, trayer and xdotool, all
# in common.sh's package list). ZEL_BENCH_STARTS changes the number of warm starts (5).
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
source "$ZEL_ROOT/bench/app_process.sh"

starts="${ZEL_BENCH_STARTS:-5}"
window_title="ZEL Mixer"

# Inside a desktop session: a first run, then the warm starts, each ended with -exitall; prints the
# milliseconds from exec to the mapped window of each warm start.
measure_starts() { # binary, [killed-wm]
    local binary="$1" home run start
    if [ "${2:-}" = killed-wm ]; then
        "$ZEL_DESKTOP_SESSION" wm kill || return 1
    fi
    home="$(mktemp -d)"
    mkdir -m 700 "$home/config" "$home/cache" "$home/run"
    export XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run"
    export ZEL_NET_LOOPBACK_ONLY=1 ZEL_SIMULATED_DEVICE=zel16
    for run in $(seq 0 "$starts"); do
        start="$(now_ms)"
        "$binary" >>"$home/log" 2>&1 &
        pid=$!
        own_remember "$pid"
        await_window "$window_title" "$home/log" 0.005 || { rm -rf "$home"; return 1; }
        [ "$run" -eq 0 ] || echo $(($(now_ms) - start))
        timeout 30 "$binary" -exitall >/dev/null 2>&1 || stop_program "$pid"
        wait "$pid" 2>/dev/null
    done
    rm -rf "$home"
}

if [ "${1:-}" = "--measure" ]; then
    shift
    measure_starts "$@"
    exit
fi

zel_bench_binary "$@"

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# The session script waits for the notification area through this probe.
probe="${ZEL_DESKTOP_PROBE:-$ZEL_ROOT/build/test/zel_desktop_probe}"
if [ ! -x "$probe" ]; then
    probe="$out/zel_desktop_probe"
    c++ -O2 -o "$probe" "$ZEL_ROOT/tests/desktop/probe/DesktopProbe.cpp" -lX11
fi

desktops=(
    "bare display|--wm none --tray none"
    "no window manager|--wm none"
    "openbox|--wm openbox"
    "killed window manager|--wm openbox|killed-wm"
)
echo "Measuring $starts warm starts on each desktop..."
for desktop in "${desktops[@]}"; do
    IFS='|' read -r name options extra <<<"$desktop"
    # shellcheck disable=SC2086 # the options are words
    ZEL_DESKTOP_PROBE="$probe" bash "$ZEL_ROOT/tests/desktop/desktop-session.sh" $options -- \
        bash "${BASH_SOURCE[0]}" --measure "$binary" $extra >"$out/$name" || exit 1
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
bare="$(median "$out/bare display")"
echo
echo "Start-up to the mapped \"$window_title\" window, median of $starts warm starts"
echo "(target: each within 1.5x of the bare display's; the window is polled every 5 ms)"
for desktop in "${desktops[@]}"; do
    name="${desktop%%|*}"
    value="$(median "$out/$name")"
    printf "  %-22s %6s ms  %5sx   (%s)\n" "$name" "$value" \
        "$(awk -v v="$value" -v b="$bare" 'BEGIN { printf "%.2f", v / b }')" "$(sort -n "$out/$name" | tr '\n' ' ')ms"
done
