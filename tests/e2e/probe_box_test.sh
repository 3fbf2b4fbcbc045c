#!/usr/bin/env bash
# A message box shown before any window exists (the game's missing-font
# path): on screen it is found by its title and dismissed with Return; with
# no display at all its text goes to the error output at once.
#   xvfb_run.sh probe_box_test.sh PROBE PPM565
set -euo pipefail
here=$(dirname "$0")
source "$here/e2e_lib.sh"
source "$here/probe_lib.sh"

"$probe" box >"$probe_out" 2>"$probe_err" &
probe_pid=$!
box=""
for _ in $(seq 200); do
    box=$(window_by_title "font file not found")
    [ -n "$box" ] && break
    grep -q -x 'box closed' "$probe_out" && break
    sleep 0.05
done
if [ -n "$box" ]; then
    grep -q -x 'box closed' "$probe_out" && fail "the box did not wait to be dismissed"
    xdotool key --window "$box" Return
else
    grep -q -F "font file not found: /no/such/place/font_1.dat" "$probe_err" ||
        fail "no message box on screen and none on the error output"
    echo "note: SDL could not show the message box; its text went to the error output"
fi
wait "$probe_pid" || fail "the probe failed"
probe_pid=""
grep -q -x 'box closed' "$probe_out" || fail "the box did not return"

# No display: nothing to wait for, the text is on the error output.
: >"$probe_err"
timeout 10 env -u DISPLAY -u SDL_VIDEODRIVER "$probe" box >"$probe_out" 2>"$probe_err" ||
    fail "the probe without a display failed or hung"
grep -q -F "font file not found: /no/such/place/font_1.dat" "$probe_err" ||
    fail "without a display the text did not reach the error output"
echo "PASS"
