#!/usr/bin/env bash
# Measures the real program's frame and tick rates under a 640 x 480 virtual
# X server, with the shipped data, in a temporary folder.
#   bench/game_rates.sh [BUILD_DIR [SECONDS]]   (build/release and 10 unless given)
# With the Windows build (build/windows) it runs game_rates.exe under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
seconds=${2:-10}
work=$(mktemp -d /tmp/arena-rates-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$build"/run/*.dat "$work/"
cd "$work"
if [ -f "$build/bench/game_rates.exe" ]; then
    # The Windows build: under Wine, in a prefix of the build's own, 64-bit
    # for the 64-bit build.
    export WINEPREFIX=${WINEPREFIX:-$build/wine-rates}
    if grep -q -F "x86_64-w64-mingw32" "$build/CMakeCache.txt"; then
        export WINEARCH=win64
    fi
    "$root/tests/e2e/xvfb_run.sh" "$root/scripts/wine_run.sh" "$build/bench/game_rates.exe" "$seconds"
else
    "$root/tests/e2e/xvfb_run.sh" "$build/bench/game_rates" "$seconds"
fi
