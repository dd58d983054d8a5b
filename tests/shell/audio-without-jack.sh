#!/usr/bin/env bash
# The application on the simulated ZEL 16, started with its system panel open, whose talkback page
# lists the computer's audio devices at once, on a machine without a JACK server and so loaded that
# the threads the JACK client library starts run seconds late: the program runs on without JACK
# audio and says so once in its log. The JACK library, asked for a client anyway, would give up
# on its thread and free what the thread then runs on.
# Usage: audio-without-jack.sh <application binary> <late-threads library to preload>. Needs an
# X display (the suite runs under xvfb-run); no window manager.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/program-checks.sh"
program_script audio-without-jack "$@"
late_threads="${2:?usage: audio-without-jack.sh <application binary> <late-threads library>}"

absence_line='JACK audio is unavailable: no JACK server is running'

# The first run leaves its mixer recorded as open; the system panel is recorded as open beside it.
start_listening_app
check "first run: the mixer is shown" window_settled '^ZEL Mixer$'
check "first run: -exitall exits 0" timeout "$deadline" "$app" -exitall
check "first run: the program ends with exit status 0" app_exit_status
panel_recorded_open() {
    python3 - "$state" <<'PYTHON'
import sys
import xml.etree.ElementTree as tree

document = tree.parse(sys.argv[1])
windows = document.getroot().find("preset/gui/windows")
tree.SubElement(windows, "window", {"id": "1", "window-open": "1"})
document.write(sys.argv[1], encoding="UTF-8", xml_declaration=True)
PYTHON
}
check "the state file records the system panel as open" panel_recorded_open

# No server by this name, nor PipeWire's (its runtime folder is the sandbox's); the JACK library's
# threads start two seconds late, each one reported as held and, once it has returned, as run.
export JACK_DEFAULT_SERVER="zel-test-$$-$RANDOM"
unset JACK_PROMISCUOUS_SERVER PIPEWIRE_REMOTE PIPEWIRE_RUNTIME_DIR
export ZEL_LATE_THREADS_FROM=libjack ZEL_LATE_THREADS_MS=2000
: >"$log"
LD_PRELOAD="$late_threads" start_listening_app
check "second run: the system panel is shown" window_settled '^SYSTEM PANEL$'
check "second run: the log says that JACK audio is unavailable" wait_until "$deadline" app_logged "$absence_line"

# Every thread the JACK library started has had its late turn and returned, or the program ended.
late_threads_done() {
    app_ended || [ "$(grep -c '^late thread: ran$' "$log")" -eq "$(grep -c '^late thread: held$' "$log")" ]
}
check "second run: no thread of the JACK library is left to run late" wait_until "$deadline" late_threads_done
still_runs() { ! app_ended; }
check "second run: the program still runs" still_runs
check "second run: it said so once" [ "$(grep -cxF "$absence_line" "$log")" -eq 1 ]
check "second run: -exitall exits 0" timeout "$deadline" "$app" -exitall
check "second run: the program ends with exit status 0" app_exit_status
check_clean_log "second run"

finish "the program's output"
