#!/usr/bin/env bash
# Times one main-loop pass drawing the play screen at the heaviest load, on
# the SDL2 back end under a 640 x 480 virtual X server, with the shipped
# data, in a temporary folder.
#   bench/pass_bench.sh [BUILD_DIR [PASSES]]   (build/release and 500 unless given)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
passes=${2:-500}
work=$(mktemp -d /tmp/arena-pass-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$build"/run/*.dat "$work/"
cd "$work"
# The wait for the display's refresh is left out of the pass: it is no work,
# and the page's pass (the browser paces the frames) has none either.
export SDL_RENDER_VSYNC=0
"$root/tests/e2e/xvfb_run.sh" "$build/bench/pass_bench" "$passes"
