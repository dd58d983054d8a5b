#!/usr/bin/env bash
# A long run of the program on a simulated ZEL 16 with moving meters, under a virtual X display,
# in a fresh configuration folder of its own:
#
#     bash bench/soak.sh [minutes]                 the Release program, as the run command builds it
#     bash bench/soak.sh --sanitizer [minutes]     the ASan/UBSan program, as the test command builds it
#     bash bench/soak.sh --app <binary> [minutes]  a program already built
#
# 30 minutes without a number. Throughout, a controller on loopback sends OSC "set" and "get"
# (bench/soak_client.py); every minute a later launch hands over "-hide" and then an empty command
# line; in turn, one minute in three, the style goes to "Classic" and back to "Modern" (a later
# launch's --gui-type, which a run on the simulated interface honours), a preset is saved with
# Ctrl+S and loaded with Ctrl+O (keys sent with xdotool), or the interface is unplugged and
# plugged in again (SIGUSR1). Each minute it prints the resident memory, its peak and the CPU share
# since the line before; at the end the memory growth, whether the program still answers, whether
# its state file parses, and every sanitizer report. Exits 1 when the program died, answered no
# "get" in a minute, left a "get" unanswered, stopped answering OSC, lost its state file or a
# sanitizer reported something.
#
# A benchmark, not a test: CPU figures depend on what else the machine runs.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
source "$ZEL_ROOT/bench/app_process.sh"

python=/usr/bin/python3
client="$ZEL_ROOT/bench/soak_client.py"
window_title="ZEL Mixer"
# With a preset loaded or saved, the mixer window is named after it and the product line.
preset_title="soak - ZEL"
ticks_per_s="$(getconf CLK_TCK)"
# One minute in three has each of these.
style_minute=1
preset_minute=2
unplug_minute=0

usage() {
    sed -n '2,8p' "${BASH_SOURCE[0]}" >&2
    exit 2
}

build=release
app=""
minutes=30
while [ $# -gt 0 ]; do
    case "$1" in
    --sanitizer) build=sanitizer ;;
    --app)
        [ $# -ge 2 ] || usage
        app="$2"
        build=given
        shift
        ;;
    --in-display) in_display=1 ;;
    [0-9]*) minutes="$1" ;;
    *) usage ;;
    esac
    shift
done
[ "$minutes" -ge 1 ] 2>/dev/null || usage

#-------------------------------------------------------------------------------------------------
# Inside the virtual display.

failures=()
fail() {
    failures+=("$1")
    echo "FAILURE: $1"
}

alive() { ! process_ended "$pid"; }
ended() { process_ended "$pid"; }
mixer_window() { window_of "^($window_title|$preset_title)\$"; }
has_mixer() { [ -n "$(mixer_window)" ]; }
has_no_mixer() { [ -z "$(mixer_window)" ]; }
window_title_is() {
    local window
    window="$(mixer_window)" || return 1
    [ "$(xprop -id "$window" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p')" = "$1" ]
}

# A later launch of the same program; its output goes to a log of its own, which the sanitizer
# scan reads too.
launches=0
launch() {
    launches=$((launches + 1))
    if ! timeout 30 "$app" "$@" >"$work/launch-$launches.log" 2>&1; then
        fail "a later launch with \"$*\" did not hand over: $(tail -n 1 "$work/launch-$launches.log")"
        return 1
    fi
}

# Each event reports what went wrong and returns 0: the run goes on.
hand_over() {
    launch -hide || return 0
    wait_until 30 has_no_mixer || fail "\"-hide\" left the mixer window open"
    launch || return 0
    wait_until 30 has_mixer || fail "an empty launch did not bring the mixer window back"
}

switch_style() {
    local style
    for style in classic modern; do
        launch "--gui-type=$style" || return 0
        # The windows close and reopen in the new style.
        wait_until 30 has_mixer || fail "the mixer window did not reopen in the $style style"
    done
}

# Keys to the mixer window, which takes the input focus first (there is no window manager).
send_keys() {
    local window
    window="$(mixer_window)"
    [ -n "$window" ] || return 1
    has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$((window))" ]; }
    if ! has_focus; then
        xdotool windowfocus "$window" 2>/dev/null || return 1
        wait_until 30 has_focus || return 1
    fi
    xdotool "$@" 2>/dev/null
}

preset_saved() { test -s "$config_folder/presets/soak.xml"; }
name_and_return() { send_keys type soak && send_keys key Return; }
press_return() { send_keys key Return; }
preset_loaded() { window_title_is "$preset_title"; }

# Opens a preset page with its shortcut and, once the page has slid in, gives the focus to its
# first control with Tab, as a keyboard user would, and sends the keys. A Tab sent while the page
# still slides goes elsewhere (to the load page's file button, whose chooser Return opens), and on
# a busy machine the slide is slow: each retry waits longer, after Escape has closed whatever the
# stray keys opened and the page.
preset_retries=0
use_preset_page() { # shortcut, what to send after the Tab, condition of success
    local shortcut="$1" keys="$2" done_when="$3" wait_s
    for wait_s in 2 5 10; do
        send_keys key "$shortcut" && sleep "$wait_s" && send_keys key Tab && "$keys" || true
        wait_until 15 "$done_when" && return 0
        preset_retries=$((preset_retries + 1))
        [ "${ZEL_SOAK_KEEP:-}" != 1 ] || import -window root "$work/retry-$preset_retries.png" 2>/dev/null || true
        # To whatever has the focus: a file chooser the keys opened, else the page.
        xdotool key Escape 2>/dev/null || true
        sleep 1
        xdotool key Escape 2>/dev/null || true
        sleep 1
    done
    return 1
}

save_and_load_preset() {
    # A new name each time: replacing one asks first.
    rm -f "$config_folder/presets/soak.xml"
    if ! use_preset_page ctrl+s name_and_return preset_saved; then
        fail "Ctrl+S did not save the preset (presets: $(ls "$config_folder/presets" 2>/dev/null | tr '\n' ' '))"
        return 0
    fi
    "$python" -c 'import sys, xml.etree.ElementTree as e; e.parse(sys.argv[1])' "$config_folder/presets/soak.xml" ||
        fail "the saved preset does not parse"
    wait_until 30 preset_loaded || fail "the title does not name the saved preset"

    # Reopened, the window names no preset until one is loaded.
    hand_over
    wait_until 30 window_title_is "$window_title" || fail "the reopened window still names a preset"
    # Tab reaches the first row of the list, Return loads it: the only preset there.
    use_preset_page ctrl+o press_return preset_loaded || fail "Ctrl+O did not load the preset"
}

unplug_and_replug() {
    own_kill USR1 "$pid" || { fail "the program had ended before the interface was unplugged"; return 0; }
    wait_until 30 has_no_mixer || fail "the mixer window stayed open with the interface unplugged"
    sleep 2
    own_kill USR1 "$pid" || { fail "the program had ended before the interface was plugged in again"; return 0; }
    wait_until 30 has_mixer || fail "the mixer window did not come back with the interface"
}

osc_status() { # key
    awk -v k="$1" '$1 == k {print $2}' "$work/osc.status" 2>/dev/null
}

# Sanitizer reports in every log: the program's and each later launch's.
sanitizer_reports() {
    grep -h -A 30 -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|WARNING: .*Sanitizer" \
        "$work"/*.log 2>/dev/null || true
}

run_soak() {
    work="$(mktemp -d "${TMPDIR:-/tmp}/zel-soak.XXXXXX")"
    # ZEL_SOAK_KEEP=1 keeps the folder, with the program's log, for a look afterwards.
    [ "${ZEL_SOAK_KEEP:-}" = 1 ] && echo "Folder kept: $work" || trap 'rm -rf "$work"' EXIT
    mkdir -m 700 "$work/config" "$work/cache" "$work/run"
    export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run"
    export ZEL_NET_LOOPBACK_ONLY=1 ZEL_SIMULATED_DEVICE=zel16 ZEL_SIMULATED_METERS=moving
    # Reports are collected, not fatal: the run goes on and the end lists them all.
    export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"
    export UBSAN_OPTIONS="print_stacktrace=1"
    config_folder="$XDG_CONFIG_HOME/Quorvel/ZEL"
    local state="$config_folder/state.xml"

    echo "Soak: $app"
    echo "      $minutes min, simulated ZEL 16, moving meters, OSC from a loopback controller"
    "$app" >"$work/program.log" 2>&1 &
    pid=$!
    own_remember "$pid"
    if ! wait_until 120 has_mixer; then
        fail "no mixer window within 120 s"
        cat "$work/program.log"
        stop_program "$pid"
        return 1
    fi
    "$python" "$client" traffic "$pid" "$work/osc.status" 4 >"$work/client.out" 2>&1 &
    local client_pid=$!
    own_remember "$client_pid"

    printf "\n%-7s %10s %10s %7s  %s\n" minute "RSS kB" "HWM kB" "CPU %" "events"
    local start=$SECONDS minute rss hwm ticks last_ticks last_time now events answered_before=0 answered
    local unanswered_before=0 unanswered
    local rss_at_5="" rss_first=""
    last_ticks="$(process_ticks "$pid")"
    last_time="$(now_ms)"
    for minute in $(seq 1 "$minutes"); do
        events="hand-over"
        hand_over
        case $((minute % 3)) in
        "$style_minute")
            events+=", style"
            switch_style
            ;;
        "$preset_minute")
            events+=", preset"
            save_and_load_preset
            ;;
        "$unplug_minute")
            events+=", unplug"
            unplug_and_replug
            ;;
        esac

        # The rest of the minute is OSC traffic alone.
        while [ $((SECONDS - start)) -lt $((minute * 60)) ] && alive; do
            sleep 1
        done
        if ! alive; then
            fail "the program died in minute $minute"
            break
        fi

        rss="$(vm_kb "$pid" VmRSS)"
        hwm="$(vm_kb "$pid" VmHWM)"
        ticks="$(process_ticks "$pid")"
        now="$(now_ms)"
        [ -n "$rss_first" ] || rss_first="$rss"
        [ "$minute" -ne 5 ] || rss_at_5="$rss"
        # A "get" counts as answered once every parameter of its address has come back after it.
        answered="$(osc_status answered)"
        [ "${answered:-0}" -gt "$answered_before" ] || fail "no OSC \"get\" answered in minute $minute"
        answered_before="${answered:-0}"
        unanswered="$(osc_status unanswered)"
        [ "${unanswered:-0}" -le "$unanswered_before" ] ||
            fail "$((unanswered - unanswered_before)) OSC \"get\"s unanswered in minute $minute"
        unanswered_before="${unanswered:-0}"
        [ -s "$state" ] || fail "no state file in minute $minute"
        printf "%-7s %10s %10s %7s  %s\n" "$minute" "$rss" "$hwm" \
            "$(awk -v t=$((ticks - last_ticks)) -v hz="$ticks_per_s" -v ms=$((now - last_time)) \
                'BEGIN {printf "%.1f", 100 * t * 1000 / (hz * ms)}')" "$events"
        last_ticks="$ticks"
        last_time="$now"
    done

    echo
    local end_minute="$minute" answering=no status=""
    if [ -n "$rss_at_5" ] && [ "$end_minute" -gt 5 ]; then
        echo "RSS growth from minute 5 to minute $end_minute: $((rss - rss_at_5)) kB," \
            "$(awk -v d=$((rss - rss_at_5)) -v m=$((end_minute - 5)) 'BEGIN {printf "%.0f", d * 10 / m}') kB per 10 min" \
            "(goal under 1024)"
    elif [ -n "$rss_first" ] && [ "$end_minute" -gt 1 ]; then
        echo "RSS growth from minute 1 to minute $end_minute (run too short to start at minute 5):" \
            "$((rss - rss_first)) kB"
    fi

    if grep -qa __asan_init "$app"; then
        echo "(AddressSanitizer build: resident memory includes its quarantine of freed blocks, which comes and goes)"
    fi

    local client_status=0
    # One that has ended by itself is only waited for: its status tells how.
    own_stop "$client_pid" || true
    wait "$client_pid" 2>/dev/null || client_status=$?
    if [ "$client_status" -ne 0 ]; then
        fail "the OSC controller ended with status $client_status"
        tail -n 20 "$work/client.out"
    fi
    echo "Preset pages opened again after keys that came too early: $preset_retries"
    echo "OSC: $(osc_status sent) sent, $(osc_status answered) of $(osc_status asked) \"get\"s answered" \
        "(the slowest in $(osc_status longest_answer_ms) ms), $(osc_status unanswered) unanswered," \
        "$(osc_status connections) connections"
    unanswered="$(osc_status unanswered)"
    [ "${unanswered:-0}" -le "$unanswered_before" ] ||
        fail "$((unanswered - unanswered_before)) OSC \"get\"s unanswered after minute $end_minute"
    if alive; then
        if "$python" "$client" probe "$pid"; then
            answering=yes
        else
            fail "the program no longer answers OSC"
        fi
        echo "Process: alive, answering OSC: $answering"
        launch -exitall || true
        wait_until 60 ended || fail "-exitall did not end the program"
        stop_program "$pid"
        wait "$pid" 2>/dev/null || status=$?
        echo "Exit status after -exitall: ${status:-0}"
        [ "${status:-0}" -eq 0 ] || fail "the program exited with status $status"
    else
        wait "$pid" 2>/dev/null || status=$?
        echo "Process: dead (exit status ${status:-0}); the end of its log:"
        tail -n 30 "$work/program.log"
    fi

    if [ ! -s "$state" ]; then
        fail "the state file is gone"
    elif "$python" - "$state" <<'EOF'; then
import sys, xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
presets = [p for p in root.iter("preset") if p.get("product") == "zel 16"]
sys.exit(0 if presets and presets[0].find("device") is not None and presets[0].find("gui") is not None else 1)
EOF
        echo "State file: parses, with the ZEL 16's device and gui elements"
    else
        fail "the state file does not parse or lacks the ZEL 16's device or gui element"
    fi

    local reports
    reports="$(sanitizer_reports)"
    if [ -n "$reports" ]; then
        echo "Sanitizer reports:"
        echo "$reports"
        fail "a sanitizer reported something"
    else
        echo "Sanitizer reports: none"
    fi

    echo
    if [ ${#failures[@]} -gt 0 ]; then
        echo "Soak FAILED (${#failures[@]}):"
        printf '  %s\n' "${failures[@]}"
        echo "--- the end of the program's log:"
        tail -n 40 "$work/program.log"
        return 1
    fi
    echo "Soak passed"
}

if [ "${in_display:-}" = 1 ]; then
    run_soak
    exit
fi

#-------------------------------------------------------------------------------------------------
# Outside: build what was asked for, then run inside a virtual display of our own.

zel_install_packages
case "$build" in
release)
    zel_build_release_program
    app="$zel_release_binary"
    ;;
sanitizer)
    echo "Building the sanitizer program as scripts/run-tests.sh does..."
    zel_configure_test_build
    cmake --build "$zel_test_build" --target zel_app -j "$(zel_jobs)"
    app="$zel_test_build/zel_app_artefacts/RelWithDebInfo/ZEL"
    ;;
esac
[ -x "$app" ] || {
    echo "No program at \"$app\"" >&2
    exit 1
}
app="$(cd "$(dirname "$app")" && pwd)/$(basename "$app")"

# A display of its own, on a number the server picks and reports itself once it takes connections:
# a number guessed from the lock files could be taken meanwhile by a server started beside it.
display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
own_remember "$xvfb_pid"
trap 'own_stop "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT
trap 'exit 143' TERM
display_known() { grep -qx '[0-9][0-9]*' "$display_file"; }
wait_until 60 display_known || {
    echo "Xvfb did not start" >&2
    exit 1
}
env -u XAUTHORITY DISPLAY=":$(cat "$display_file")" bash "${BASH_SOURCE[0]}" --in-display --app "$app" "$minutes"
