#!/usr/bin/env bash
# The native game's log of a short session, for the browser test to hold
# the web build's log against: arena from RUN_DIR, in a fresh folder with the
# shipped data, LANG=C; Escape starts level 1, F12 quits once the level's
# line is in the log. Prints Log.txt on standard output.
#   tests/e2e/xvfb_run.sh native_log.sh RUN_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: xvfb_run.sh native_log.sh RUN_DIR" >&2; exit 2; }
e2e=$(cd "$(dirname "$0")/../../e2e" && pwd)
# shellcheck source=../../e2e/e2e_lib.sh
source "$e2e/e2e_lib.sh"
[ -x "$1/arena" ] || fail "no arena in $1 (build the native game first)"
# The game runs in a folder of its own: the run folder's path made whole.
# The data tool and ppm565 are not needed here.
# shellcheck source=../../e2e/arena_lib.sh
source "$e2e/arena_lib.sh" "$(cd "$1" && pwd)" "" ""
cp "$run_dir"/level*.dat "$game_dir/"

start_game
xdotool key --window "$window" Escape
wait_for_line "$game_log" '^debug, where\? level=1, '
xdotool key --window "$window" F12
expect_clean_end
cat "$game_log"
