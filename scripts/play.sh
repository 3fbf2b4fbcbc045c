#!/usr/bin/env bash
# Builds the game and starts it from its run folder (arena, librovbot.so and
# the data files), where it also writes its Log.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here: start the game from a terminal of a graphical desktop." >&2
    exit 1
fi

# A first build needs no test packages; an existing one keeps its tests.
if [ -f build/release/CMakeCache.txt ]; then
    cmake --preset release >/dev/null
else
    cmake --preset release -DARENA_BUILD_TESTS=OFF >/dev/null
fi
cmake --build --preset release --target arena
cd build/release/run
exec ./arena
