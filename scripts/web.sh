#!/usr/bin/env bash
# The game for web browsers: builds the static site build/web/site/ (the
# page, arena.js, arena.wasm, arena.data and the sample plug-in rovbot.wasm)
# with Debian's Emscripten. Any static file server can serve that folder.
#   scripts/web.sh                  build the site
#   scripts/web.sh --serve [PORT]   build it, then serve it on 127.0.0.1
#   scripts/web.sh --test           build it, then run the browser tests in
#                                   Chromium and Firefox (they compare with
#                                   the native game of build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

mode=build
port=8000
case "${1:-}" in
    "") ;;
    --serve) mode=serve; port=${2:-8000} ;;
    --test) mode=test ;;
    *) echo "usage: scripts/web.sh [--serve [PORT] | --test]" >&2; exit 2 ;;
esac

ensure_packages "${WEB_PACKAGES[@]}"
# Debian's Emscripten finds its Node modules (acorn) only here.
export NODE_PATH=/usr/share/nodejs

if [ "$mode" = test ]; then
    ensure_packages "${WEB_TEST_PACKAGES[@]}" "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${E2E_PACKAGES[@]}"
    ensure_npm
    # The native game and its reference frames, to compare the page with.
    cmake --preset release >/dev/null
    cmake --build --preset release --target web_native_tools
    cmake --workflow --preset web-test
    exit 0
fi

cmake --workflow --preset web
echo "The site is in build/web/site/"
if [ "$mode" = serve ]; then
    ensure_packages python3
    echo "Serving the game at http://127.0.0.1:$port/ (Ctrl+C stops)"
    exec python3 -m http.server --bind 127.0.0.1 --directory build/web/site "$port"
fi
