#!/usr/bin/env bash
# The SDL2 back end on a 1400 x 1000 screen, through the probe: the frame is
# scaled by 2 with nearest pixels, centred, with black bars; mouse positions
# come back in frame pixels; Alt+Enter makes a 1280 x 960 window and back.
#   xvfb_run.sh -s 1400x1000 probe_scaled_test.sh PROBE PPM565
set -euo pipefail
here=$(dirname "$0")
source "$here/e2e_lib.sh"
source "$here/probe_lib.sh"

start_probe
expect_geometry 0 0 1400 1000
expect_screen 60 20 2

# Screen pixel (60 + 2x, 20 + 2y) and its neighbour are frame pixel (x, y);
# over the bars a position lies outside the frame (x printed as the game
# takes it, 16 bits unsigned: -27 is 65509).
mark "$probe_out"
xdotool mousemove 261 121 click 1 mousemove 5 5 click 1 mousemove 1399 999 click 1
expect_since_mark '^(paint$|mouse |move )' \
    "ldown 100 50" "lup 100 50" "ldown 65509 -7" "lup 65509 -7" "ldown 669 489" "lup 669 489"

# Alt+Enter: a window of twice the frame, centred, and back to full screen.
xdotool key --window "$window" alt+Return
for _ in $(seq 100); do [ "$(window_geometry "$window")" = "60 20 1280 960" ] && break; sleep 0.05; done
expect_geometry 60 20 1280 960
mark "$probe_out"
xdotool key --window "$window" Escape mousemove 261 121 click 1
expect_since_mark '^(paint$|mouse |move )' "keydown 0x1B" "keyup 0x1B" "ldown 100 50" "lup 100 50"
expect_screen 60 20 2

xdotool key --window "$window" alt+Return
for _ in $(seq 100); do [ "$(window_geometry "$window")" = "0 0 1400 1000" ] && break; sleep 0.05; done
expect_geometry 0 0 1400 1000
mark "$probe_out"
xdotool key --window "$window" Escape
expect_since_mark "$QUIET" "keydown 0x1B" "keyup 0x1B"
expect_screen 60 20 2

# F12 itself takes the same way out.
mark "$probe_out"
xdotool key --window "$window" F12
expect_f12_exit
echo "PASS"
