#!/usr/bin/env bash
# Draws the pictures of the game's screens in docs/ again, from the shipped
# data as the build makes it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

cmake --workflow --preset pictures >/dev/null
build/release/tests/pictures/make_pictures docs
