#!/usr/bin/env bash
# Measures the real program's frame and tick rates under a 640 x 480 virtual
# X server, with the shipped data, in a temporary folder.
#   bench/game_rates.sh [BUILD_DIR [SECONDS]]   (build/release and 10 unless given)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
seconds=${2:-10}
work=$(mktemp -d /tmp/arena-rates-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$build"/run/*.dat "$work/"
cd "$work"
"$root/tests/e2e/xvfb_run.sh" "$build/bench/game_rates" "$seconds"
