#!/usr/bin/env bash
# Builds the run folder (the game, librovbot.so and the data files beside it,
# the bot lab arena-lab; the data tool arena-data in build/release/tools) and
# starts the game there, where it also writes its Log.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here: start the game from a terminal of a graphical desktop." >&2
    exit 1
fi

# A first build needs no test packages; a build folder that has its tests
# (scripts/test.sh made it) keeps them.
if grep -qs '^ARENA_BUILD_TESTS:BOOL=ON' build/release/CMakeCache.txt; then
    cmake --preset release >/dev/null
else
    cmake --preset game >/dev/null
fi
cmake --build --preset game
cd build/release/run
exec ./arena
