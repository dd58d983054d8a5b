#!/usr/bin/env bash
# Start-up time, idle CPU and peak memory of the Release application with a simulated ZEL 16,
# each run a first run (a fresh configuration folder), under a virtual X display.
#
#     bash bench/idle_cpu.sh
#
# A benchmark, not a test: it asserts nothing and prints the figures with their targets. It
# builds through scripts/run-app.sh, so it needs what that needs, plus xvfb-run and xwininfo
# (both in common.sh's package list). ZEL_BENCH_SETTLE_S and ZEL_BENCH_SAMPLE_S change the
# settling (5 s) and sampling (30 s) times.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
source "$ZEL_ROOT/bench/app_process.sh"

settle_s="${ZEL_BENCH_SETTLE_S:-5}"
sample_s="${ZEL_BENCH_SAMPLE_S:-30}"
binary="$zel_release_binary"
window_title="ZEL Mixer"
ticks_per_s="$(getconf CLK_TCK)"

# One line per thread of the process: tid, CPU ticks (user + system), voluntary and involuntary
# context switches, name. A thread that has gone between two reads is simply missing.
thread_snapshot() {
    local pid="$1" task ticks name voluntary involuntary
    for task in /proc/"$pid"/task/*; do
        ticks="$(process_ticks "$pid/task/${task##*/}" 2>/dev/null)" || continue
        name="$(cat "$task/comm" 2>/dev/null)" || continue
        voluntary="$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status" 2>/dev/null)"
        involuntary="$(awk '/^nonvoluntary_ctxt_switches/ {print $2}' "$task/status" 2>/dev/null)"
        echo "${task##*/} $ticks ${voluntary:-0} ${involuntary:-0} ${name// /_}"
    done
}

# The X server of this display, whose CPU is the drawing the program asks for.
x_server_pid() {
    local proc
    for proc in /proc/[0-9]*; do
        [ "$(cat "$proc/comm" 2>/dev/null)" = "Xvfb" ] || continue
        tr '\0' ' ' <"$proc/cmdline" 2>/dev/null | grep -q -- " $DISPLAY " && { echo "${proc##*/}"; return; }
    done
}

# Runs the program once and prints "key value" lines. Arguments: meter mode, parts switched off.
measure_run() {
    local meters="$1" off="$2" home pid start window id x_pid
    home="$(mktemp -d)"
    mkdir -m 700 "$home/run"

    start="$(now_ms)"
    (
        export XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
        export ZEL_NET_LOOPBACK_ONLY=1 ZEL_SIMULATED_DEVICE=zel16
        export ZEL_SIMULATED_METERS="$meters" ZEL_BENCH_OFF="$off"
        exec "$binary" >"$home/log" 2>&1
    ) &
    pid=$!
    own_remember "$pid"

    while :; do
        has_window "^$window_title\$" && break
        if process_ended "$pid" || [ $(($(now_ms) - start)) -gt 30000 ]; then
            echo "error no mapped \"$window_title\" window; the program's log:" >&2
            cat "$home/log" >&2
            own_kill TERM "$pid" || true
            rm -rf "$home"
            return 1
        fi
        sleep 0.005
    done
    window="$(now_ms)"
    echo "window_ms $((window - start))"

    sleep "$settle_s"
    x_pid="$(x_server_pid)"
    local before_total before_x after_total after_x
    thread_snapshot "$pid" >"$home/before"
    before_total="$(process_ticks "$pid")"
    before_x="$( [ -n "$x_pid" ] && process_ticks "$x_pid" || echo 0)"
    sleep "$sample_s"
    after_total="$(process_ticks "$pid")"
    after_x="$( [ -n "$x_pid" ] && process_ticks "$x_pid" || echo 0)"
    thread_snapshot "$pid" >"$home/after"

    echo "cpu_ticks $((after_total - before_total))"
    echo "x_ticks $((after_x - before_x))"
    echo "hwm_kb $(vm_kb "$pid" VmHWM)"
    # Per thread: CPU ticks and wake-ups (voluntary switches) over the sample.
    awk 'NR == FNR {ticks[$1] = $2; vol[$1] = $3; next}
         {printf "thread %s %d %d\n", $5, $2 - ticks[$1], $3 - vol[$1]}' "$home/before" "$home/after"

    stop_program "$pid"
    rm -rf "$home"
}

percent() { # ticks over the sample as a share of one core
    awk -v t="$1" -v hz="$ticks_per_s" -v s="$sample_s" 'BEGIN {printf "%.2f", 100 * t / (hz * s)}'
}

per_second() {
    awk -v n="$1" -v s="$sample_s" 'BEGIN {printf "%.0f", n / s}'
}

value() { # key, file
    awk -v k="$1" '$1 == k {print $2; exit}' "$2"
}

print_threads() { # file
    local name ticks wakes
    while read -r _ name ticks wakes; do
        [ "$ticks" -gt 0 ] || [ "$wakes" -ge "$sample_s" ] || continue
        printf "      %-18s %6s%%  %6s wake-ups/s\n" "${name//_/ }" "$(percent "$ticks")" "$(per_second "$wakes")"
    done < <(grep '^thread ' "$1" | sort -k3,3nr -k4,4nr)
}

measure_all() {
    local out="$1"
    echo "Measuring (each run: start, wait for the window, settle ${settle_s} s, sample ${sample_s} s)..."
    measure_run silence "" >"$out/silence" || return 1
    measure_run moving "" >"$out/moving" || return 1
    measure_run silence meters >"$out/no-meters" || return 1
    measure_run silence meters,poll >"$out/no-poll" || return 1

    local silence moving no_meters no_poll
    silence="$(value cpu_ticks "$out/silence")"
    moving="$(value cpu_ticks "$out/moving")"
    no_meters="$(value cpu_ticks "$out/no-meters")"
    no_poll="$(value cpu_ticks "$out/no-poll")"

    local windows
    windows="$(for run in silence moving no-meters no-poll; do value window_ms "$out/$run"; done | sort -n | tr '\n' ' ')"

    cat <<EOF

Start-up (target under 450 ms)
  exec to mapped "$window_title" window: $(value window_ms "$out/silence") ms in the first run;
  all four runs, sorted: ${windows}ms (each a first run with a fresh configuration folder;
  the window is polled every 5 ms, so figures are up to ~10 ms late)

CPU with the meters at silence (target under 1% of one core)
  whole process: $(percent "$silence")%   (utime + stime of /proc/<pid>/stat over ${sample_s} s)
  X server drawing for it: $(percent "$(value x_ticks "$out/silence")")%
  breakdown, from extra runs with parts switched off (ZEL_BENCH_OFF; differences of runs, so a
  figure within about 0.2% of zero, or below it, is noise):
    meters (20 Hz meter reads, the 40 ms meter clock): $(percent $((silence - no_meters)))%
        = the silence run less a run with ZEL_BENCH_OFF=meters
    200 Hz poll (state word every 5 ms, model polls every 10 ms): $(percent $((no_meters - no_poll)))%
        = the run with meters off less a run with ZEL_BENCH_OFF=meters,poll
    the rest, JUCE's idle wake-ups and the other threads: $(percent "$no_poll")%
        = the run with meters and poll off
  per thread at silence (/proc/<pid>/task/*/stat; wake-ups are voluntary context switches):
$(print_threads "$out/silence")
  per thread with meters and poll off:
$(print_threads "$out/no-poll")

CPU with every meter moving (ZEL_SIMULATED_METERS=moving; target under 5%)
  whole process: $(percent "$moving")%
  X server drawing for it: $(percent "$(value x_ticks "$out/moving")")%
  per thread:
$(print_threads "$out/moving")

Peak resident memory (VmHWM at the end of the sample)
  meters at silence: $(value hwm_kb "$out/silence") kB
  meters moving:     $(value hwm_kb "$out/moving") kB

Figures vary by a few tenths of a percent between runs on a busy machine: compare runs made
one after the other.
EOF
}

if [ "${1:-}" = "--measure" ]; then
    # Inside xvfb-run: the display is ours.
    out="$(mktemp -d)"
    trap 'rm -rf "$out"' EXIT
    measure_all "$out"
    exit
fi

zel_install_packages

zel_build_release_program

xvfb-run -a -s "-screen 0 1920x1080x24" bash "${BASH_SOURCE[0]}" --measure
