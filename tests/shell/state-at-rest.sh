# Sourced by the state-file scripts, after program-checks.sh: the program started with its mixer
# and its state file at rest, so that what the script changes next is the only change.

# Neither the state file nor the run has changed for longer than a save takes to follow a change
# (one second): the saves the start brought have landed, written or found needless, and none waits.
state_at_rest() {
    local last
    last="$(stat -c %Y "$state" 2>/dev/null)" || return 1
    [ "$last" -gt "$run_settled_at" ] || last="$run_settled_at"
    [ $(($(date +%s) - last)) -ge 3 ]
}

# Started, listening, its mixer shown and placed (the first run opens it, later ones as it was
# left), and its state file at rest.
start_with_mixer() { # run
    start_listening_app
    check "$1: the mixer is shown and placed" window_settled '^ZEL Mixer$'
    run_settled_at="$(date +%s)"
    check "$1: the state file is at rest" wait_until "$deadline" state_at_rest
}
