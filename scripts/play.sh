#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}"

cmake --preset release -DARENA_BUILD_TESTS=OFF
cmake --build --preset release
echo "The game itself is not there yet: this builds the simulation core only."
