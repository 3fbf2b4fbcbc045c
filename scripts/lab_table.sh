#!/usr/bin/env bash
# Writes docs/lab_results.md again: every level fought by the autopilot
# against the real sample plug-in (its clock-seeded wandering, as players
# meet it), 20 rounds each, through arena-lab battle.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}"

cmake --preset game >/dev/null
cmake --build --preset game --target arena-lab rovbot arena_data >/dev/null
run=build/release/run
table=$("$run/arena-lab" battle --rounds 20 --level all "$run/librovbot.so")
{
    echo "# The levels against the sample plug-in"
    echo
    echo "Made by \`scripts/lab_table.sh\`: \`arena-lab battle --rounds 20 --level all\`"
    echo "with the sample plug-in \`librovbot.so\` as shipped, which seeds its"
    echo "wandering from the clock, so each run differs a little. The player is"
    echo "the autopilot, at the size a straight run through the levels brings."
    echo
    echo "Columns: the player's size, rounds, the player's wins and losses, the"
    echo "rounds that reached the tick limit, the median ticks to a win, hit"
    echo "points the player lost per round, the bots' shots and their hits on the"
    echo "player, the share of ticks the bots spent blocked, the median tick a bot"
    echo "first had the player in its aiming box, and the plug-in's time per call"
    echo "in microseconds (median, worst): a round trip to the process the"
    echo "plug-in runs in, by the clock on the wall, so on a busy machine the"
    echo "worst holds the pauses in which the machine ran other work."
    echo
    echo '```'
    echo "$table" | sed -e '/^$/d' -e "s|$PWD/||"
    echo '```'
} > docs/lab_results.md
cat docs/lab_results.md
