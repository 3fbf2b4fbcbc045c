#!/usr/bin/env bash
# Builds the project and runs every test: the native build's, then the web
# build's in real browsers (held against the native game just built).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${E2E_PACKAGES[@]}"

cmake --workflow --preset test
./scripts/web.sh --test
