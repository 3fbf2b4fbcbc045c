# Running the game itself in the end-to-end tests: sourced after e2e_lib.sh.
# The test passes the run folder (arena, librovbot.so, the shipped font and
# help), the data tool and ppm565 as $1, $2 and $3. Each run plays in a
# temporary folder of its own with the shipped font and help and the levels
# the test writes.
run_dir=$1
arena_data=$2
ppm565=$3
game_dir=$(mktemp -d /tmp/arena-e2e-XXXXXX)
game_log=$game_dir/Log.txt
game_err=$game_dir/arena.err
game_pid=""

finish_game_test() {
    local status=$?
    set +e
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill -KILL "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    if [ $status -ne 0 ]; then
        echo "--- Log.txt" >&2
        cat "$game_log" >&2 2>/dev/null
        echo "--- the game's errors" >&2
        cat "$game_err" >&2 2>/dev/null
        if [ -f "$game_dir/valgrind.log" ]; then
            echo "--- valgrind" >&2
            cat "$game_dir/valgrind.log" >&2
        fi
    fi
    rm -rf "$game_dir"
    exit $status
}
trap finish_game_test EXIT

cp "$run_dir/font_1.dat" "$run_dir/g_help.dat" "$game_dir/"

# The game as a player with no language set starts it (the game's own
# Russian), its settings file in the game folder, not in the tester's home.
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C
export XDG_CONFIG_HOME=$game_dir/config
# Options start_game hands the game.
game_options=()

# write_level N: level N from the readable source on standard input.
write_level() {
    cat >"$game_dir/level$1.txt"
    "$arena_data" pack "$game_dir/level$1.txt" "$game_dir/level$1.dat" >/dev/null ||
        fail "level $1 does not pack"
}

source "$(dirname "${BASH_SOURCE[0]}")/game_fixtures.sh"

# start_game [WRAPPER...]: starts arena in the game folder (under the
# wrapper, if any, with the options in game_options) and waits for its first frame (input sent earlier is
# lost); sets game_pid and window.
start_game() {
    (cd "$game_dir" && exec "$@" "$run_dir/arena" "${game_options[@]}") 2>"$game_err" &
    game_pid=$!
    wait_for_line "$game_log" '^ firsttime draw mem_pitch=' 60
    window=$(xdotool search --class zorv_dev | head -n 1)
    [ -n "$window" ] || fail "no window of class zorv_dev"
}

# expect_clean_end: the game exits with code 0 and its log ends as a normal
# quit ends it.
expect_clean_end() {
    local status=0
    wait "$game_pid" || status=$?
    game_pid=""
    [ $status -eq 0 ] || fail "the game exited with $status"
    [ "$(tail -n 2 "$game_log")" = "all deleted, closing log
theend" ] || fail "the log does not end with 'all deleted, closing log' and 'theend'"
}
