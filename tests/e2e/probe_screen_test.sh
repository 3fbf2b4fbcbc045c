#!/usr/bin/env bash
# The SDL2 back end on a 640 x 480 screen, through the probe: the window, its
# picture, keys, mouse, pointer capture, the message box and SIGTERM.
#   xvfb_run.sh probe_screen_test.sh PROBE PPM565
set -euo pipefail
here=$(dirname "$0")
source "$here/e2e_lib.sh"
source "$here/probe_lib.sh"

start_probe

# The window: its class for window tools, its title, the whole screen.
xprop -id "$window" WM_CLASS | grep -q -F '"zorv_dev", "zorv_dev"' || fail "WM_CLASS is not zorv_dev"
xprop -id "$window" WM_NAME | grep -q -F "\"ZORV(ver 0.76) 'problem with JUMP'\"" || fail "wrong title"
expect_geometry 0 0 640 480
grep -q -x 'first frame pitch=1280' "$probe_out" || fail "the surface's pitch is not 1280"
expect_screen 0 0 1

# Keys: each down and up with its code; keys without a code are not passed
# on; Escape closes the sequence.
mark "$probe_out"
xdotool key --window "$window" Up Down Left Right w a s d F11 Return space 1 comma Escape
expect_since_mark "$QUIET" \
    "keydown 0x26" "keyup 0x26" "keydown 0x28" "keyup 0x28" \
    "keydown 0x25" "keyup 0x25" "keydown 0x27" "keyup 0x27" \
    "keydown 0x57" "keyup 0x57" "keydown 0x41" "keyup 0x41" \
    "keydown 0x53" "keyup 0x53" "keydown 0x44" "keyup 0x44" \
    "keydown 0x7A" "keyup 0x7A" "keydown 0x0D" "keyup 0x0D" \
    "keydown 0x20" "keyup 0x20" "keydown 0x31" "keyup 0x31" "keydown 0x1B" "keyup 0x1B"

# Alt+Enter there and back: the game sees nothing of it, and full screen is
# whole again afterwards.
mark "$probe_out"
xdotool key --window "$window" alt+Return alt+Return Escape
expect_since_mark "$QUIET" "keydown 0x1B" "keyup 0x1B"
expect_geometry 0 0 640 480
expect_screen 0 0 1

# A held key repeats as key-downs and ends with one key-up.
mark "$probe_out"
xdotool keydown --window "$window" Left
sleep 1
xdotool keyup --window "$window" Left
wait_since_mark "keyup 0x25"
held=$(lines_since_mark "$QUIET")
downs=$(grep -c -x 'keydown 0x25' <<<"$held")
[ "$downs" -ge 3 ] || fail "a held key gave $downs key-downs"
[ "$(grep -v -x 'keydown 0x25' <<<"$held")" = "keyup 0x25" ] || fail "a held key gave: $held"

# The mouse: positions in frame pixels, the left button, the wheel's notches.
mark "$probe_out"
xdotool mousemove --window "$window" 100 200 click 1 click 4 click 5 \
    mousemove --window "$window" 639 479 click 1
expect_since_mark '^(paint$|mouse )' \
    "move 100 200" "ldown 100 200" "lup 100 200" "wheel +120" "wheel -120" \
    "move 639 479" "ldown 639 479" "lup 639 479"

# Captured, the pointer gives relative motion even at the screen's edge.
mark "$probe_out"
xdotool key --window "$window" F3
expect_since_mark "$QUIET" "keydown 0x72" "capture on" "keyup 0x72"
mark "$probe_out"
xdotool mousemove_relative -- 10 0
expect_motion 10
mark "$probe_out"
xdotool mousemove_relative -- -25 0
expect_motion -25
mark "$probe_out"
xdotool key --window "$window" F3
expect_since_mark "$QUIET" "keydown 0x72" "capture off" "keyup 0x72"

# The message box: found by its title, dismissed with Return. Should SDL have
# no way to show it, its text must have gone to the error output instead.
mark "$probe_out"
xdotool key --window "$window" F1
box=""
for _ in $(seq 200); do
    box=$(window_by_title "probe box")
    [ -n "$box" ] && break
    grep -q -x 'box closed' "$probe_out" && break
    sleep 0.05
done
if [ -n "$box" ]; then
    xdotool key --window "$box" Return
else
    grep -q -F "probe box: The probe's message box." "$probe_err" ||
        fail "no message box on screen and none on the error output"
    echo "note: SDL could not show the message box; its text went to the error output"
fi
expect_since_mark "$QUIET" "keydown 0x70" "box closed" "keyup 0x70"

# SIGTERM ends the probe through its F12 path, with exit code 0.
mark "$probe_out"
kill -TERM "$probe_pid"
expect_f12_exit
echo "PASS"
