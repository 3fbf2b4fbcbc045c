#!/usr/bin/env bash
# arena.exe under Wine in a 640 x 480 X server, played through xdotool.
#   xvfb_run.sh arena_exe_test.sh SCENARIO RUN_DIR ARENA_DATA_EXE PPM565_EXE [NO_BOT_MOVE_DLL]
# The run folder holds arena.exe, rovbot.dll and the shipped data; the data
# tool and ppm565 are Windows programs as well and run under Wine too.
# Scenarios:
#   play       the start-up log (CR LF line ends), the window, the menu on
#              screen, Escape starts level 1, holding Up walks the player
#              into the portal, F12 quits with exit code 0
#   confirm    the menu's Exit button and YES quit the same way
#   flood      on the menu, a key every 30 ms and the mouse moving for 6 s:
#              F11's log line comes about as soon after its key as at rest,
#              though the main loop now waits between frames
#   no_font    without font_1.dat: the message box, exit code 1, "start log"
#              alone in the log
#   no_help, empty_help, large_help
#              without g_help.dat, with an empty one, with one of 64,001
#              bytes: the message box saying which, the fault and the full
#              path in the log, the usual shutdown, exit code 1
#   no_plugin  without rovbot.dll the program does not start at all
#   no_bot_move
#              with a rovbot.dll that lacks bot_move: the message box naming
#              the plug-in, the log line, the usual shutdown, exit code 1
#   switch_away
#              with a window manager: in a level, focus goes to another
#              program and back; the level is on screen again as it was,
#              the mouse turns the player, F12 ends the game as usual
#   held_key   with a window manager: Up held down when focus goes to
#              another program counts as let go (its release goes to the
#              other program): the player does not walk on into the portal
#              while the game is away
#   window     a level full screen here, then on a 1280 x 1024 screen where
#              that mode cannot be set (the game falls back to a window and
#              says so) and with --window: the window's inside equals the
#              full-screen picture pixel for pixel
#   options    command lines the game does not take (an unknown option, a
#              bad value, a level file it cannot use): the reason and the
#              hint on the error output, exit code 2, no log, no window;
#              --help and --version on standard output, exit code 0
#   plugin     --plugin with a DLL that is missing, is no DLL or lacks
#              bot_move: the reason on the error output and in the log,
#              exit code 1; with a good one (and a rovbot.dll without
#              bot_move beside the program) the game starts and its log
#              names that DLL by its full path
#   settings   no settings file beside the program: the first start writes
#              one with the defaults under %APPDATA%\Arena; the second
#              reads it as the player edited it and leaves it so: a bad
#              line is named in the log, key_forward = I walks the player
#   lang       English from the desktop's LANG; with --lang en the menu's
#              buttons, the quit confirmation, the help page and a new
#              game's page equal the golden frames of the English edition
#   level_file --level FILE with a level's source: the game starts in that
#              level, and it plays
# Every game runs from a copy of the program in a folder of the test's
# own, with a settings file beside it, and LANG=C: the Russian game with
# its default settings, whatever the machine's language and the prefix's
# settings.
# NO_BOT_MOVE_DLL is the plug-in without bot_move, for scenarios
# no_bot_move and plugin.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
scenario=$1
run_dir=$2
arena_data_exe=$3
ppm565_exe=$4
no_bot_move_dll=${5:-}
source "$root/tests/e2e/e2e_lib.sh"
source "$root/tests/e2e/game_fixtures.sh"
wine_run=$root/scripts/wine_run.sh
export WINEPREFIX=${WINEPREFIX:-$root/build/wine-e2e}

# A player with no language set: the game's own Russian.
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C

game_dir=$(mktemp -d /tmp/arena-wine-e2e-XXXXXX)
game_log=$game_dir/Log.txt
game_out=$game_dir/arena.out
game_err=$game_dir/arena.err
game_pid=""

# The prefix is this test's alone (the tests run one at a time): Wine's
# processes left from an earlier run, tied to an X server that is gone, go.
stop_wine() { WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true; }

helpers=()
finish() {
    local status=$?
    set +e
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill -KILL "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null; done
    stop_wine
    if [ $status -ne 0 ]; then
        echo "--- Log.txt" >&2
        cat "$game_log" >&2 2>/dev/null
        echo "--- the game's errors" >&2
        tail -n 40 "$game_err" >&2 2>/dev/null
    fi
    rm -rf "$game_dir"
    exit $status
}
trap finish EXIT
stop_wine

cp "$run_dir/font_1.dat" "$run_dir/g_help.dat" "$game_dir/"
# The program's copy, as a player's portable one: an empty settings file
# beside it holds the defaults.
cp "$run_dir/arena.exe" "$run_dir/rovbot.dll" "$game_dir/"
: >"$game_dir/settings.ini"
program=$game_dir/arena.exe
# How the game is started: the program under Wine (the settings scenario
# sets APPDATA through the command interpreter).
launch=("$wine_run")

# windows_path PATH: a Unix path as the program sees it.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# The log as text: its lines without their CR.
log_text() { tr -d '\r' 2>/dev/null <"$game_log" || true; }

# wait_for_log REGEX [SECONDS]: waits until a line of the log matches.
wait_for_log() {
    local regex=$1 tries=$((${2:-20} * 20))
    while [ $tries -gt 0 ]; do
        log_text | grep -q -E -- "$regex" && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    fail "no line matching '$regex' in Log.txt"
}

ppm565() { "$wine_run" "$ppm565_exe" "$@"; }

# write_level N: level N from the readable source on standard input.
write_level() {
    cat >"$game_dir/level$1.txt"
    "$wine_run" "$arena_data_exe" pack "$game_dir/level$1.txt" "$game_dir/level$1.dat" >/dev/null ||
        fail "level $1 does not pack"
}

TITLE="ZORV(ver 0.76) 'problem with JUMP'"

# launch_game [ARG...]: starts arena.exe in the game folder and waits for
# its first frame; sets game_pid and window. The pointer stays where it is.
launch_game() {
    (cd "$game_dir" && exec "${launch[@]}" "$program" "$@") 2>"$game_err" &
    game_pid=$!
    wait_for_log '^ firsttime draw mem_pitch=' 60
    window=$(window_by_title "$TITLE")
    [ -n "$window" ] || fail "no window titled $TITLE"
}

# start_game [ARG...]: starts arena.exe in the game folder and waits for its
# first frame; sets game_pid and window. Keys go where the pointer is (there
# may be no window manager), so the pointer rests on the window, clear of
# the buttons.
start_game() {
    launch_game "$@"
    local x y w h
    read -r x y w h < <(window_geometry "$window")
    xdotool mousemove $((x + w - 40)) $((y + h - 20))
    # The game reads that motion a frame or more later: let it go to the
    # menu, where it turns nothing, before a key may start a level.
    sleep 0.5
}

# window_manager: twm, placing new windows by itself, with no title bars
# (a window's inside is then where X says the window is).
window_manager() {
    printf 'RandomPlacement\nUsePPosition "on"\nNoTitle\n' >"$game_dir/twmrc"
    twm -f "$game_dir/twmrc" >/dev/null 2>&1 &
    helpers+=($!)
    sleep 0.5
}

# screenshot_of_level FILE: level 1 on screen, the player at its start, as
# a picture of the game's window alone.
screenshot_of_level() {
    local x y w h
    read -r x y w h < <(window_geometry "$window")
    [ "$w $h" = "640 480" ] || fail "the game's window is $w x $h, not 640 x 480"
    screenshot "$game_dir/screen.ppm"
    "$CONVERT" "$game_dir/screen.ppm" -crop "640x480+$x+$y" +repage "$1"
}

# same_picture A B: whether two pictures are equal pixel for pixel.
same_picture() {
    local differing
    differing=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    [ "$differing" = "0" ]
}

# open_other_program: xclock, at 50,50 over the game; sets other.
open_other_program() {
    xclock -geometry 200x200+50+50 &
    helpers+=($!)
    other_pid=$!
    other=""
    for _ in $(seq 100); do
        other=$(xdotool search --class xclock 2>/dev/null | head -n 1) && [ -n "$other" ] && break
        sleep 0.1
    done
    [ -n "$other" ] || fail "xclock did not open"
}

# come_back: the other program closes and the game's window comes back, as
# a click on its icon brings it back.
come_back() {
    kill "$other_pid"
    sleep 0.5
    xdotool windowmap "$window" 2>/dev/null || true
    for _ in $(seq 50); do
        xwininfo -id "$window" | grep -q "Map State: IsViewable" && break
        sleep 0.1
    done
    xdotool windowraise "$window" windowfocus "$window" 2>/dev/null || fail "the game's window cannot be brought back"
}

# play_level_1 [ARG...]: starts the game and level 1 in it.
play_level_1() {
    start_game "$@"
    press Escape
    wait_for_log '^debug, where\? level=1, x=320, y=400$'
    sleep 0.5
}

press() { xdotool key "$@"; }

# expect_exit CODE: the game ends with CODE.
expect_exit() {
    local status=0
    wait "$game_pid" || status=$?
    game_pid=""
    [ "$status" -eq "$1" ] || fail "the game exited with $status, not $1"
}

expect_clean_end() {
    expect_exit 0
    [ "$(log_text | tail -n 2)" = "all deleted, closing log
theend" ] || fail "the log does not end with 'all deleted, closing log' and 'theend'"
}

wait_for_button() {
    for _ in $(seq 100); do
        screenshot "$game_dir/now.ppm"
        ppm565 button "$game_dir/now.ppm" "$@" >/dev/null && return 0
        sleep 0.2
    done
    fail "no button $* on screen"
}

# screen_like GOLDEN LEFT TOP RIGHT BOTTOM: waits up to about 3 s until
# the screen shows on (LEFT,TOP)-(RIGHT,BOTTOM) what the golden frame
# GOLDEN (tests/render/golden/GOLDEN.png) holds there.
screen_like() {
    local golden=$1 shot=$game_dir/screen.ppm
    shift
    [ -f "$game_dir/$golden.ppm" ] ||
        "$CONVERT" "$root/tests/render/golden/$golden.png" -depth 8 "ppm:$game_dir/$golden.ppm"
    for _ in $(seq 10); do
        screenshot "$shot"
        ppm565 same "$shot" "$game_dir/$golden.ppm" "$@" 2>/dev/null && return 0
        sleep 0.1
    done
    ppm565 same "$shot" "$game_dir/$golden.ppm" "$@" || true
    return 1
}

# answer_box_of_failed_start CAPTION: starts the game, which must show a
# message box with CAPTION; answers it and expects exit code 1.
answer_box_of_failed_start() {
    local caption=$1 box=""
    (cd "$game_dir" && exec "$wine_run" "$program") 2>"$game_err" &
    game_pid=$!
    for _ in $(seq 600); do
        box=$(window_by_title "$caption")
        [ -n "$box" ] && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$box" ] || fail "no message box '$caption' on screen"
    kill -0 "$game_pid" 2>/dev/null || fail "the game did not wait for the box"
    sleep 0.5
    xdotool windowfocus "$box" 2>/dev/null || true
    xdotool key Return
    expect_exit 1
}

# run_program ARG...: runs the program to its end, waiting for no window;
# sets status, its output in game_out and game_err.
run_program() {
    rm -f "$game_log"
    status=0
    (cd "$game_dir" && exec "$wine_run" "$program" "$@") >"$game_out" 2>"$game_err" </dev/null || status=$?
}

# has_log_line LINE: whether the log holds exactly this line.
has_log_line() { log_text | grep -q -x -F -- "$1"; }

# walk_forward_into_portal KEY: holds KEY until level 1 ends, from its
# start straight ahead into the portal.
walk_forward_into_portal() {
    xdotool keydown "$1"
    wait_for_log '^debug, end level=1, ' 20
    xdotool keyup "$1"
}

# Level 1: the player alone, facing up, the portal straight ahead.
portal_ahead_level | write_level 1

case $scenario in
play)
    start_game
    [ "$(log_without_choices <(log_text))" = "$START_LINES" ] || fail "the start-up lines are not as expected"
    # Right after GameInit: the plug-in beside the program, the settings
    # file beside it, the game's own language.
    [ "$(log_text | sed -n '10,12p')" = "bot plug-in: $(windows_path "$game_dir")\\rovbot.dll
settings: $(windows_path "$game_dir")\\settings.ini
language: ru (from the desktop: LANG C)" ] || fail "the start's choices are not as expected"
    [ "$(grep -c $'\r$' "$game_log")" -eq "$(wc -l <"$game_log")" ] || fail "Log.txt lines do not end with CR LF"
    [ "$(window_geometry "$window")" = "0 0 640 480" ] || fail "the window does not cover the screen"

    screenshot "$game_dir/menu.ppm"
    ppm565 button "$game_dir/menu.ppm" 100 40 250 60 0x0000 || fail "Continue is not drawn disabled"
    ppm565 button "$game_dir/menu.ppm" 100 70 250 90 0x1111 || fail "New game is not drawn"
    ppm565 button "$game_dir/menu.ppm" 100 100 200 120 0x1111 || fail "Help is not drawn"
    ppm565 button "$game_dir/menu.ppm" 100 130 200 150 0x1111 || fail "Exit is not drawn"
    ppm565 button "$game_dir/menu.ppm" 100 180 300 200 0x1111 || fail "Intro is not drawn"

    press Escape
    wait_for_log '^debug, where\? level=1, x=320, y=400$'
    # Ten pixels a tick straight up, from y 400 to the portal's bottom edge.
    walk_forward_into_portal Up
    log_text | grep -q -x 'debug, end level=1, x=320, y=160' || fail "the level ended elsewhere"
    press F12
    expect_clean_end
    ;;
confirm)
    start_game
    wait_for_button 100 130 200 150 0x1111
    xdotool mousemove 150 140 click 1
    wait_for_button 100 130 200 150 0x0000
    xdotool mousemove 265 170 click 1
    expect_clean_end
    ;;
flood)
    start_game
    key_target=()
    expect_input_to_keep_up
    xdotool mousemove 600 460
    press F12
    expect_clean_end
    ;;
no_font)
    rm "$game_dir/font_1.dat"
    answer_box_of_failed_start "font file not found"
    [ "$(log_text)" = "start log" ] || fail "the log holds more than 'start log'"
    ;;
no_help | empty_help | large_help)
    # A help file the game cannot use: the box names the fault, the log names
    # the file by its full Windows path, the game shuts down as usual and
    # ends with a failure.
    case $scenario in
    no_help)
        rm "$game_dir/g_help.dat"
        caption="help file not found"
        ;;
    empty_help)
        : >"$game_dir/g_help.dat"
        caption="help file is empty"
        ;;
    large_help)
        head -c 64001 /dev/zero | tr '\0' 'a' >"$game_dir/g_help.dat"
        caption="help file is too large"
        ;;
    esac
    answer_box_of_failed_start "$caption"
    help_path="$(windows_path "$game_dir")\\g_help.dat"
    log_text | grep -q -x -F "$caption: $help_path" || fail "the log does not say '$caption: $help_path'"
    [ "$(log_text | tail -n 2)" = "all deleted, closing log
theend" ] || fail "the log does not end with 'all deleted, closing log' and 'theend'"
    ;;
no_bot_move)
    cp "$no_bot_move_dll" "$game_dir/rovbot.dll"
    answer_box_of_failed_start "bot plug-in has no bot_move"
    log_text | grep -q -x -F "bot plug-in has no bot_move: $(windows_path "$game_dir")\\rovbot.dll" ||
        fail "the log does not name the plug-in without bot_move"
    [ "$(log_text | tail -n 2)" = "all deleted, closing log
theend" ] || fail "the log does not end with 'all deleted, closing log' and 'theend'"
    ;;
switch_away)
    window_manager
    play_level_1
    screenshot_of_level "$game_dir/before.ppm"
    # Another program takes the focus: the game leaves the screen to it.
    open_other_program
    xdotool mousemove 100 100 click 1
    sleep 1
    come_back
    for _ in $(seq 50); do
        sleep 0.2
        screenshot_of_level "$game_dir/after.ppm"
        same_picture "$game_dir/before.ppm" "$game_dir/after.ppm" && break
    done
    same_picture "$game_dir/before.ppm" "$game_dir/after.ppm" || fail "the level is not on screen again as it was"
    # The mouse turns the player: the view turns with it.
    xdotool mousemove 320 240
    sleep 0.3
    xdotool mousemove_relative -- 60 0
    sleep 0.5
    screenshot_of_level "$game_dir/turned.ppm"
    same_picture "$game_dir/after.ppm" "$game_dir/turned.ppm" && fail "the mouse does not turn the player any more"
    press F12
    expect_clean_end
    ;;
held_key)
    window_manager
    play_level_1
    open_other_program
    xdotool keydown Up
    sleep 0.1
    xdotool mousemove 100 100 click 1
    xdotool keyup Up
    # Ten pixels a tick from y 400: a key left down would reach the portal
    # in 1.2 s.
    sleep 3
    log_text | grep -q '^debug, end level=1, ' && fail "the player walked on while the game was away"
    come_back
    press F12
    expect_clean_end
    ;;
window)
    # Full screen on this 640 x 480 screen, the picture to match.
    play_level_1
    screenshot_of_level "$game_dir/full_screen.ppm"
    press F12
    expect_clean_end
    GAME_DIR=$game_dir "$root/tests/e2e/xvfb_run.sh" -s 1280x1024 "$0" window_large \
        "$run_dir" "$arena_data_exe" "$ppm565_exe" "$no_bot_move_dll" || fail "the game in a window on a large screen failed"
    ;;
window_large)
    # Part of scenario window: a 1280 x 1024 screen, which the game cannot
    # take to 640 x 480.
    cp "$GAME_DIR/full_screen.ppm" "$game_dir/"
    window_manager
    for args in "" "--window"; do
        rm -f "$game_log"
        play_level_1 $args
        if [ -z "$args" ]; then
            log_text | grep -q -E '^full screen 640 x 480 x 16 cannot be set \(.+\), showing the game in a window$' ||
                fail "the log does not say that the game fell back to a window"
        else
            log_text | grep -q -x 'showing the game in a window, as asked' || fail "the log does not say that a window was asked for"
            log_text | grep -q -x 'SetCooperativeLevel passed' && fail "--window took the display full screen"
        fi
        screenshot_of_level "$game_dir/in_window.ppm"
        same_picture "$game_dir/full_screen.ppm" "$game_dir/in_window.ppm" ||
            fail "the picture in the window ($args) differs from the full-screen one"
        press F12
        expect_clean_end
    done
    ;;
no_plugin)
    # The program without rovbot.dll beside it, none on the search path.
    rm "$game_dir/rovbot.dll"
    status=0
    (cd "$game_dir" && exec "$wine_run" "$program") 2>"$game_err" || status=$?
    [ $status -ne 0 ] || fail "arena.exe started without rovbot.dll"
    [ ! -e "$game_log" ] || fail "arena.exe ran (it wrote Log.txt) without rovbot.dll"
    grep -q -i "rovbot.dll" "$game_err" || echo "note: the loader did not name rovbot.dll on the error output"
    ;;
options)
    # A level source with a character the game's code page lacks (a CJK
    # one) on its third line.
    printf 'MH103\nam\n\xe4\xb8\xad\n' >"$game_dir/broken.txt"
    # Each line: a command line the game does not take, its reason, and
    # whether the hint to the options follows (not for a file that names
    # itself).
    while IFS='|' read -r args reason hint; do
        read -r -a words <<<"$args"
        run_program "${words[@]}"
        [ "$status" -eq 2 ] || fail "arena.exe $args exited with $status, not 2"
        expected="arena: $reason"
        [ "$hint" = hint ] && expected+=$'\n'"Try 'arena --help' for the options."
        [ "$(cat "$game_err")" = "$expected" ] || fail "arena.exe $args did not say '$expected': $(cat "$game_err")"
        [ ! -s "$game_out" ] || fail "arena.exe $args wrote to standard output"
        [ ! -e "$game_log" ] || fail "arena.exe $args started the game (it wrote Log.txt)"
    done <<'COMMAND_LINES'
--bogus|unknown option '--bogus'|hint
--lang de|--lang takes ru or en, not 'de'|hint
--level 99|--level takes a level from 0 to 10 or a file, not '99'|hint
--window=yes|option --window takes no value|hint
--plugin|option --plugin needs a value|hint
--level missing.txt|--level: missing.txt: it cannot be opened as a file|
--level broken.txt|--level: broken.txt: line 3: a character that Windows-1251 lacks|
COMMAND_LINES
    run_program --help
    [ "$status" -eq 0 ] || fail "arena.exe --help exited with $status"
    [ "$(head -n 1 "$game_out")" = "Usage: arena [OPTION]..." ] || fail "--help does not begin with the usage line"
    for option in --lang --window --fullscreen --plugin --level --record --help --version; do
        grep -q -E -- "^  $option( |$)" "$game_out" || fail "--help does not show $option"
    done
    version=$(sed -n 's/^project(arena VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
    run_program --version
    [ "$status" -eq 0 ] || fail "arena.exe --version exited with $status"
    [ "$(cat "$game_out")" = "arena $version" ] || fail "--version says '$(cat "$game_out")', not 'arena $version'"
    for option in --help --version; do
        run_program "$option"
        [ ! -s "$game_err" ] || fail "arena.exe $option wrote to the error output"
        [ ! -e "$game_log" ] || fail "arena.exe $option started the game (it wrote Log.txt)"
    done
    ;;
plugin)
    mkdir "$game_dir/bots"
    cp "$no_bot_move_dll" "$game_dir/bots/no_move.dll"
    # Each line: a plug-in the game cannot use, then the reason (a regular
    # expression: the system's words differ between its versions, but hold
    # no placeholder such as %1).
    while IFS='|' read -r plugin reason; do
        run_program --plugin "$plugin"
        [ "$status" -eq 1 ] || fail "--plugin $plugin: the game exited with $status, not 1"
        line="bot plug-in $plugin cannot be used: "
        grep -q -x -E -- "arena: ${line//\\/\\\\}$reason" "$game_err" ||
            fail "--plugin $plugin: the error output does not say '$line$reason': $(cat "$game_err")"
        log_text | grep -q -x -E -- "${line//\\/\\\\}$reason" || fail "--plugin $plugin: the log does not say '$line$reason'"
        [ "$(log_text | tail -n 2)" = "all deleted, closing log
theend" ] || fail "--plugin $plugin: the log does not end with 'all deleted, closing log' and 'theend'"
    done <<'PLUGINS'
bots\no_move.dll|it has no bot_move
bots\missing.dll|[^%]+
font_1.dat|[^%]+
PLUGINS
    # A good plug-in in place of the linked one, which here lacks bot_move:
    # the game starts with it and names it.
    cp "$run_dir/rovbot.dll" "$game_dir/bots/mine.dll"
    cp "$no_bot_move_dll" "$game_dir/rovbot.dll"
    rm -f "$game_log"
    start_game --plugin 'bots\mine.dll'
    has_log_line "bot plug-in: $(windows_path "$game_dir")\\bots\\mine.dll" || fail "the log does not name the plug-in"
    press F12
    expect_clean_end
    ;;
settings)
    # No settings file beside the program: the player's own place, a folder
    # of this test's as the user's application data.
    rm "$game_dir/settings.ini"
    mkdir "$game_dir/appdata"
    launch=("$wine_run" cmd /c "set APPDATA=$(windows_path "$game_dir/appdata")&&")
    program=$(windows_path "$program")
    settings_file=$game_dir/appdata/Arena/settings.ini
    settings_path="$(windows_path "$game_dir")\\appdata\\Arena\\settings.ini"
    start_game
    has_log_line "settings: wrote the defaults to $settings_path" || fail "the first start did not write the settings file"
    press F12
    expect_clean_end
    [ -f "$settings_file" ] || fail "no settings file at $settings_file"
    [ "$(grep -c $'\r$' "$settings_file")" -eq "$(wc -l <"$settings_file")" ] ||
        fail "the settings file's lines do not end with CR LF"
    for setting in "language = auto" "display = fullscreen" "window_scale = auto" "mouse_sensitivity = 1" \
        "key_forward = W, Up" "key_back = S, Down" "key_fire = MouseLeft" "key_menu = Escape"; do
        tr -d '\r' <"$settings_file" | grep -q -x -F "$setting" || fail "the settings file lacks '$setting'"
    done
    # The player edits it: another key for forward and a line the game
    # cannot take.
    sed -i 's/^key_forward = W, Up\r$/key_forward = I\r/' "$settings_file"
    printf 'mouse_sensitivity = fast\r\n' >>"$settings_file"
    bad_line=$(wc -l <"$settings_file")
    cp "$settings_file" "$game_dir/edited.ini"
    rm -f "$game_log"
    start_game
    has_log_line "settings: $settings_path" || fail "the second start did not read the settings file"
    has_log_line "settings, line $bad_line: mouse_sensitivity is a number from 0.1 to 10, not 'fast'; the line is ignored" ||
        fail "the log does not name the bad line $bad_line"
    cmp -s "$settings_file" "$game_dir/edited.ini" || fail "the second start changed the settings file"
    press Escape
    wait_for_log '^debug, where\? level=1, x=320, y=400$'
    walk_forward_into_portal i
    has_log_line 'debug, end level=1, x=320, y=160' || fail "the level ended elsewhere"
    press F12
    expect_clean_end
    ;;
lang)
    cp -r "$run_dir/en" "$game_dir/"
    # The desktop's language, which under Wine is the Linux one.
    launch=(env LANG=en_GB.UTF-8 "$wine_run")
    start_game
    has_log_line 'language: en (from the desktop: LANG en_GB.UTF-8)' || fail "no English from LANG"
    press F12
    expect_clean_end
    launch=("$wine_run")
    # --lang en on a desktop that tells no language: the English screens
    # are the golden frames of the English edition. The field of dots is
    # random, so on the menu the buttons are compared, each filling its area.
    rm -f "$game_log"
    start_game --lang en
    has_log_line 'language: en (as --lang asks)' || fail "--lang en is not taken"
    for area in "100 40 250 60" "100 70 250 90" "100 100 200 120" "100 130 200 150" "100 180 300 200"; do
        # shellcheck disable=SC2086
        screen_like en_menu $area || fail "the English menu's button at $area differs from its golden frame"
    done
    xdotool mousemove 150 140 click 1 mousemove 600 300
    screen_like en_menu_confirm 220 120 480 270 || fail "the English quit confirmation differs from its golden frame"
    xdotool mousemove 415 170 click 1 mousemove 600 300
    press F1
    screen_like en_help 0 0 639 479 || fail "the English help page differs from its golden frame"
    press Escape
    xdotool mousemove 175 80 click 1 mousemove 600 300
    screen_like en_level0_page 0 0 639 479 || fail "the English page of a new game differs from its golden frame"
    press F12
    expect_clean_end
    ;;
level_file)
    # Level 1 with the player elsewhere, still facing the portal: its
    # source, named at start, in place of level1.dat.
    portal_ahead_level | sed '10s/^320$/300/; 11s/^400$/380/' >"$game_dir/trial.txt"
    grep -q -x 300 "$game_dir/trial.txt" || fail "the trial level does not move the player"
    # The game starts in play, where a move of the mouse turns the player:
    # the pointer is left alone, and nothing may have turned the player.
    launch_game --level trial.txt
    wait_for_log '^debug, where\? level=1, x=300, y=380$'
    walk_forward_into_portal Up
    has_log_line 'debug, end level=1, x=300, y=160' || fail "the level ended elsewhere"
    press F12
    expect_clean_end
    ;;
*)
    fail "unknown scenario $scenario"
    ;;
esac
echo "PASS"
