# What the end-to-end tests of the Linux and the Windows program share:
# the start-up log, a level to walk through and the input flood. Sourced.

# The lines of a normal start, up to the first frame.
START_LINES="start log
load font passed
DirectDrawCreate passed
SetCooperativeLevel passed
CreateSurface passed
mem_pitch=0
Create video_buffer passed
set mouse passed
GameInit passed
 firsttime draw mem_pitch=1280"

# The log without the lines that say what the start chose (the plug-in,
# the settings file, the language), which follow "GameInit passed" and
# depend on the machine: what is left of a start is START_LINES.
log_without_choices() {
    grep -v -e '^bot plug-in: ' -e '^settings[:,] ' -e '^language: ' "$1" || true
}

# A level of the player alone, facing up, the portal straight ahead, in
# the data tool's readable form.
portal_ahead_level() {
    cat <<'LEVEL'
MH103
am
0
np
0
nw
0
pjs
p-j
320
400
0
0
12
100
walls
cw-al
0
5
0
5
portal
290
350
100
160
nazur
The portal was straight ahead.
theend
LEVEL
}

# Input keeping up with a flood, on the menu. game_log is the game's log;
# key_target holds the xdotool key options that reach the game's window
# (none where keys go where the pointer is).

# f11_latency_ms: presses F11 and prints the milliseconds until its line
# is in the log.
f11_latency_ms() {
    local before start now
    before=$(grep -c -F ':-) in-game mem_pitch=' "$game_log" || true)
    start=$(date +%s%N)
    xdotool key "${key_target[@]}" F11
    for _ in $(seq 2000); do
        if [ "$(grep -c -F ':-) in-game mem_pitch=' "$game_log" || true)" -gt "$before" ]; then
            now=$(date +%s%N)
            echo $(((now - start) / 1000000))
            return 0
        fi
        sleep 0.005
    done
    fail "F11 left no line in the log"
}

# expect_input_to_keep_up: a key every 30 ms and the mouse moving for 6 s;
# F11's log line must then come about as soon after its key as at rest.
expect_input_to_keep_up() {
    local rest flooded keys_pid mouse_pid mouse_moves=()
    rest=$(f11_latency_ms)
    # Left does nothing on the menu; the pointer sweeps over the buttons.
    xdotool key "${key_target[@]}" --delay 30 $(printf 'Left %.0s' $(seq 200)) &
    keys_pid=$!
    for _ in $(seq 450); do
        mouse_moves+=(mousemove 150 45 sleep 0.0066 mousemove 160 105 sleep 0.0066)
    done
    xdotool "${mouse_moves[@]}" &
    mouse_pid=$!
    wait "$keys_pid"
    flooded=$(f11_latency_ms)
    wait "$mouse_pid"
    echo "F11 latency: at rest ${rest} ms, right after the flood ${flooded} ms"
    # A backlog would hold F11 behind every message still queued: seconds.
    [ "$flooded" -le $((rest + 250)) ] || fail "input fell behind during the flood"
}
