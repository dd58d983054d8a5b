#!/usr/bin/env bash
# X requests that wait for a reply while the Release application rests with a simulated ZEL 16's
# mixer showing and every meter moving, read off the wire by xtrace between the program and a
# virtual X display.
#
#     bash bench/x_round_trips.sh [--app <binary>]
#
# A benchmark, not a test: it asserts nothing. After the window has shown and settled (5 s) it
# prints how many requests were answered in the sample (10 s), by a reply or by an error (waited for
# as long), by request kind (a GetProperty with the property it read), and their total; a tick that
# waits on the server shows as its rate times the sample. The display has no window manager, so no
# WM_STATE atom: the framework asks for a window's WM_STATE as atom 0, and gets an error. It builds
# through scripts/run-app.sh unless --app names a program, and needs xvfb-run, xdotool and xtrace
# (all in common.sh's package list). ZEL_BENCH_SETTLE_S and ZEL_BENCH_SAMPLE_S change the settling
# and sampling times.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
source "$ZEL_ROOT/bench/app_process.sh"

settle_s="${ZEL_BENCH_SETTLE_S:-5}"
sample_s="${ZEL_BENCH_SAMPLE_S:-10}"
window_title="ZEL Mixer"

# Counts the requests of the trace (a file) that were answered, by a reply or by an error (a
# request that fails waits as long), as "count<TAB>kind" lines, most first. The kind is the request's
# name, a GetProperty's with the property it asked for; answers are matched to their requests by
# connection and sequence number.
count_answered() {
    awk '
        # 000:<:002a: 24: Request(20): GetProperty delete=false(0x00) window=... property=0x17("WM_STATE") ...
        $2 == "<" && / Request\([0-9]+\): / {
            kind = $0
            sub(/.* Request\([0-9]+\): /, "", kind)
            sub(/ .*/, "", kind)
            if (kind == "GetProperty" && match($0, / property=.* type=/)) {
                property = substr($0, RSTART + 10, RLENGTH - 16)
                if (match(property, /"[^"]*"/))
                    property = substr(property, RSTART + 1, RLENGTH - 2)
                kind = kind " " property
            }
            asked[$1 ":" $3] = kind
            next
        }
        # 000:>:002a:44: Reply to GetProperty: ...   or   000:>:004d:Error 5=Atom: major=20, ...
        $2 == ">" && ($4 ~ /^Error/ || / Reply to /) {
            key = $1 ":" $3
            kind = key in asked ? asked[key] : "(asked before the sample began)"
            if ($4 ~ /^Error/)
                kind = kind ", answered with an error"
            answered[kind]++
        }
        END { for (kind in answered) printf "%d\t%s\n", answered[kind], kind }
    ' FS=: "$1" | sort -t "$(printf '\t')" -k1,1nr -k2
}

# Ends xtrace, and takes away the socket of the display it stood in for, which it leaves behind.
end_xtrace() { # pid, display number
    own_kill TERM "$1" || true
    wait "$1" 2>/dev/null || true
    rm -f "/tmp/.X11-unix/X$2"
}

measure() {
    local home trace fake pid xtrace_pid from to
    home="$(mktemp -d)"
    mkdir -m 700 "$home/run"
    trace="$home/trace"
    fake="$(free_display_number 200 299)" || { echo "no free display number for xtrace" >&2; return 1; }

    # The display admits any client (-ac below), so the stand-in needs no credentials.
    xtrace -n -d "$DISPLAY" -D ":$fake" -k -o "$trace" >"$home/xtrace.log" 2>&1 &
    xtrace_pid=$!
    own_remember "$xtrace_pid"
    if ! wait_until 10 test -e "/tmp/.X11-unix/X$fake"; then
        echo "xtrace did not start:" >&2
        cat "$home/xtrace.log" >&2
        end_xtrace "$xtrace_pid" "$fake"
        rm -rf "$home"
        return 1
    fi

    (
        export DISPLAY=":$fake"
        export XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
        export ZEL_NET_LOOPBACK_ONLY=1 ZEL_SIMULATED_DEVICE=zel16 ZEL_SIMULATED_METERS=moving
        exec "$binary" >"$home/log" 2>&1
    ) &
    pid=$!
    own_remember "$pid"
    # The window is looked for on the real display, past the trace.
    if ! await_window "$window_title" "$home/log" 0.05; then
        end_xtrace "$xtrace_pid" "$fake"
        rm -rf "$home"
        return 1
    fi

    sleep "$settle_s"
    from="$(wc -l <"$trace")"
    sleep "$sample_s"
    to="$(wc -l <"$trace")"
    stop_program "$pid"
    end_xtrace "$xtrace_pid" "$fake"

    # Whole lines of the sample only; a request's line comes before its reply's.
    sed -n "$((from + 1)),${to}p" "$trace" >"$home/sample"
    count_answered "$home/sample" >"$home/counts"
    echo "X requests that waited for a reply in ${sample_s} s, at rest with the ZEL 16 mixer showing"
    echo "and every meter moving (after ${settle_s} s of settling):"
    if [ -s "$home/counts" ]; then
        awk -F '\t' '{printf "  %6d  %s\n", $1, $2}' "$home/counts"
    else
        echo "       0  (none)"
    fi
    awk -F '\t' '{sum += $1} END {printf "  %6d  in all\n", sum}' "$home/counts"
    rm -rf "$home"
}

if [ "${1:-}" = "--measure" ]; then
    # Inside xvfb-run: the display is ours.
    binary="$2"
    measure
    exit
fi

zel_bench_binary "$@"
xvfb-run -a -s "-screen 0 1920x1080x24 -ac" bash "${BASH_SOURCE[0]}" --measure "$binary"
