#!/usr/bin/env bash
# Measures how much of a core the real program uses: SECONDS in the menu,
# then SECONDS in level 1, under a 640 x 480 virtual X server with the
# shipped data in a temporary folder. The figure is the program's own CPU
# time (all its threads) over wall time.
#   bench/cpu_use.sh [RUN_DIR [SECONDS]]   (build/release/run and 20 unless given)
# A run folder holding arena.exe is run under Wine, in a prefix of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
run_dir=$(cd "${1:-$root/build/release/run}" && pwd)
seconds=${2:-20}

if [ -z "${DISPLAY:-}" ] || [ "${ARENA_CPU_USE_INNER:-}" != 1 ]; then
    ARENA_CPU_USE_INNER=1 exec "$root/tests/e2e/xvfb_run.sh" "$0" "$run_dir" "$seconds"
fi

work=$(mktemp -d /tmp/arena-cpu-XXXXXX)
game_pid=""
finish() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    if [ -f "$run_dir/arena.exe" ]; then wineserver -k 2>/dev/null || true; fi
    rm -rf "$work"
}
trap finish EXIT
cp "$run_dir"/*.dat "$work/"

if [ -f "$run_dir/arena.exe" ]; then
    export WINEPREFIX=${WINEPREFIX:-$root/build/wine-cpu}
    (cd "$work" && exec "$root/scripts/wine_run.sh" "$run_dir/arena.exe") >/dev/null 2>&1 &
    program=arena.exe
else
    (cd "$work" && exec "$run_dir/arena") >/dev/null 2>&1 &
    program=arena
fi
for _ in $(seq 600); do
    grep -q "firsttime draw" "$work/Log.txt" 2>/dev/null && break
    sleep 0.1
done
grep -q "firsttime draw" "$work/Log.txt" || { echo "the game did not start" >&2; exit 1; }
game_pid=$(pgrep -n -f "$program" || true)
[ -n "$game_pid" ] || { echo "no process of $program" >&2; exit 1; }

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }

# percent_over SECONDS: the program's share of one core over that time.
percent_over() {
    local before after
    before=$(cpu_ticks)
    sleep "$1"
    after=$(cpu_ticks)
    echo $(((after - before) * 100 / (ticks_per_second * $1)))
}

xdotool mousemove 600 460
sleep 2
menu=$(percent_over "$seconds")
xdotool key Escape
sleep 2
level=$(percent_over "$seconds")
printf '%s\tmenu %d %%\tlevel %d %%\n' "$run_dir" "$menu" "$level"
