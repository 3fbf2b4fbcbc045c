#!/usr/bin/env bash
# The web build's figures: the site's file sizes, the page's load to its
# first frame and its ticks per second in headless Chromium, and one
# main-loop pass at the heaviest load in the page against the native
# build's. Builds what it needs first: the site and the web bench
# (build/web), the native bench (build/release) and the browser tests'
# drivers (tests/web/install.sh; they drive the installed Chromium and never
# download a browser).
#   bench/web_figures.sh [PASSES]   (500 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

passes=${1:-500}
case "$passes" in
    ''|*[!0-9]*|0) echo "usage: bench/web_figures.sh [PASSES]" >&2; exit 2 ;;
esac

ensure_packages "${WEB_PACKAGES[@]}" chromium "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" xvfb
ensure_npm
# Debian's Emscripten finds its Node modules (acorn) only here.
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc)
log=$(mktemp /tmp/arena-figures-XXXXXX)
trap 'rm -f "$log"' EXIT

# The builds' output goes to the log, shown only when a step fails, so that
# what is printed is the figures.
quietly() {
    if ! "$@" >>"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "web_figures: failed: $*" >&2
        exit 1
    fi
}

echo "Building the site, the web and native pass benchmarks and the browser driver..." >&2
quietly cmake --preset web
quietly cmake --build --preset web -j "$jobs"
quietly cmake --build --preset web -j "$jobs" --target pass_bench
quietly cmake --preset release
quietly cmake --build --preset release -j "$jobs" --target pass_bench

quietly tests/web/install.sh

site=build/web/site
echo "Files of the site ($site), in bytes:"
printf "  %-12s %10s %10s\n" "" raw "gzip -9"
for file in arena.wasm arena.js arena.data rovbot.wasm page.js index.html; do
    printf "  %-12s %10d %10d\n" "$file" "$(stat -c %s "$site/$file")" "$(gzip -9 -c <"$site/$file" | wc -c)"
done

echo "The page in headless Chromium:"
node bench/web_page_figures.mjs "$site" 5 10 | sed 's/^/  /'

# The result line alone: the browser and the X server may say more, which
# goes to the log, shown when no result came.
result_line() {
    grep -m 1 '^pass_bench: passes=' && return 0
    tail -n 20 "$log" >&2
    echo "web_figures: $1 gave no result" >&2
    exit 1
}
web=$(node bench/web_pass_bench.mjs build/web/bench "$passes" 2>>"$log" | result_line "the web pass benchmark")
native=$(bench/pass_bench.sh build/release "$passes" 2>>"$log" | result_line "the native pass benchmark")
field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p" <<<"$2"; }
echo "One main-loop pass drawing the play screen at the heaviest load (101 actors all firing, 101 walls), $passes passes:"
for build in web native; do
    line=${!build}
    where="web, in Chromium:"
    [ "$build" = native ] && where="native, SDL2 on Xvfb:"
    printf "  %-22s median %8.1f us, quartiles %.1f .. %.1f us\n" "$where" \
        "$(field median_us "$line")" "$(field q1_us "$line")" "$(field q3_us "$line")"
done
awk -v w="$(field median_us "$web")" -v n="$(field median_us "$native")" \
    'BEGIN { printf "  web / native (medians): %.2f\n", w / n }'
