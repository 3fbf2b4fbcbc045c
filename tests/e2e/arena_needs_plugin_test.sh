#!/usr/bin/env bash
# The game does not start without its plug-in: neither when librovbot.so is
# missing from its folder, nor when the library there lacks bot_move.
#   arena_needs_plugin_test.sh ARENA LIBRARY_WITHOUT_BOT_MOVE
set -euo pipefail
arena=$1
empty_library=$2
work=$(mktemp -d /tmp/arena-plugin-XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# expect_refused NEEDLE: arena, started in the work folder, is stopped by the
# loader with NEEDLE in its error, before the game has written anything.
expect_refused() {
    local status=0
    (cd "$work" && exec ./arena) 2>"$work/err" >/dev/null </dev/null || status=$?
    [ $status -ne 0 ] || fail "arena started (exit code 0)"
    grep -q -F "$1" "$work/err" || { cat "$work/err" >&2; fail "the loader did not name $1"; }
    [ ! -e "$work/Log.txt" ] || fail "the game ran far enough to write its log"
}

cp "$arena" "$work/arena"
expect_refused "librovbot.so"

cp "$empty_library" "$work/librovbot.so"
expect_refused "bot_move"
echo "PASS"
