#!/usr/bin/env bash
# The game under a 640 x 480 X server, played through xdotool.
#   xvfb_run.sh arena_test.sh SCENARIO RUN_DIR ARENA_DATA PPM565
# Scenarios:
#   play     the window and the menu on screen, Escape starts level 1,
#            holding Up walks the player into the portal, F12 quits
#   confirm  the menu's Exit button and YES quit
#   bars     (1280 x 1024 screen) a click in the black bar under the help
#            page's button hits nothing; on the button it goes to the menu
#   sigterm  SIGTERM quits through the same path as F12
#   flood    on the menu, a key every 30 ms and the mouse moving for 6 s:
#            F11's log line comes about as soon after its key as at rest
#   no_font  without font_1.dat: the message box, then exit code 1 with
#            "start log" alone in the log
#   no_help  without g_help.dat: the message box, the fault in the log, the
#            usual shutdown, exit code 1
#   english  (LANG=en_GB.UTF-8, the shipped English data) the menu, the
#            quit confirmation, the help page and a new game's page equal
#            the golden frames of the English edition
#   options  a command line the game does not take ends with code 2 and
#            nothing shown; --plugin without bot_move ends with code 1;
#            --level FILE starts in that level; --lang en and --window
#   keys     a settings file binds I to forward: holding I walks the
#            player through the portal
#   broken_level
#            a level 1 with a misspelt keyword (packed with --force): Escape
#            gives the black load-failure page, and the log names the file,
#            the line and what was expected in the data tool's words
#   record   arena --record: killed with SIGKILL after seconds of play,
#            its file replays in arena-lab up to where it was cut, at most
#            a second short of the play; a session quit with F12 replays
#            to a match
#   no_display
#            without any X display: exit code 1 and a message on the error
#            output
#   leaks_f12, leaks_confirm
#            F12 or the quit confirmation, the game running under valgrind:
#            no block of its own is lost (valgrind.supp names what the
#            system's libraries lose)
set -euo pipefail
here=$(dirname "$0")
scenario=$1
shift
source "$here/e2e_lib.sh"
source "$here/arena_lib.sh"

# Level 1: the player alone, facing up, the portal straight ahead.
portal_ahead_level | write_level 1

# wait_for_button LEFT TOP RIGHT BOTTOM FACE: waits until the screen shows
# that button with that face, for a minute at the most (valgrind is slow).
wait_for_button() {
    for _ in $(seq 300); do
        screenshot "$game_dir/now.ppm"
        "$ppm565" button "$game_dir/now.ppm" "$@" >/dev/null && return 0
        sleep 0.2
    done
    fail "no button $* on screen"
}

# The menu's Exit button once the menu is on screen, then YES once the
# confirmation has disabled the list buttons.
quit_by_confirmation() {
    wait_for_button 100 130 200 150 0x1111
    xdotool mousemove --window "$window" 150 140 click 1
    wait_for_button 100 130 200 150 0x0000
    xdotool mousemove --window "$window" 265 170 click 1
}

# screen_like GOLDEN LEFT TOP RIGHT BOTTOM: waits up to 3 s until the
# screen shows on (LEFT,TOP)-(RIGHT,BOTTOM) what the golden frame GOLDEN
# (tests/render/golden/GOLDEN.png) holds there.
screen_like() {
    local golden=$1 shot=$game_dir/screen.ppm
    shift
    [ -f "$game_dir/$golden.ppm" ] || "$CONVERT" "$here/../render/golden/$golden.png" -depth 8 "ppm:$game_dir/$golden.ppm"
    for _ in $(seq 30); do
        screenshot "$shot"
        "$ppm565" same "$shot" "$game_dir/$golden.ppm" "$@" 2>/dev/null && return 0
        sleep 0.1
    done
    "$ppm565" same "$shot" "$game_dir/$golden.ppm" "$@" || true
    return 1
}

# answer_box_of_failed_start CAPTION TEXT: starts the game, which must show
# a message box with CAPTION (or, where SDL cannot show one, write CAPTION:
# TEXT to the error output), answers it and expects exit code 1.
answer_box_of_failed_start() {
    local caption=$1 text=$2 box="" status=0
    (cd "$game_dir" && exec "$run_dir/arena") 2>"$game_err" &
    game_pid=$!
    for _ in $(seq 200); do
        box=$(window_by_title "$caption")
        [ -n "$box" ] && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ -n "$box" ]; then
        kill -0 "$game_pid" 2>/dev/null || fail "the game did not wait for the box"
        xdotool key --window "$box" Return
    else
        grep -q -F "$caption: $text" "$game_err" ||
            fail "no message box '$caption' on screen and none on the error output"
        echo "note: SDL could not show the message box; its text went to the error output"
    fi
    wait "$game_pid" || status=$?
    game_pid=""
    [ $status -eq 1 ] || fail "the game exited with $status, not 1"
}

case $scenario in
play)
    start_game
    [ "$(log_without_choices "$game_log")" = "$START_LINES" ] || fail "the start-up lines are not as expected"
    # Right after GameInit: the plug-in beside the program, the settings
    # written on this first start, the game's own language.
    [ "$(sed -n '10,12p' "$game_log")" = "bot plug-in: $(readlink -f "$run_dir/librovbot.so")
settings: wrote the defaults to $XDG_CONFIG_HOME/arena/settings.ini
language: ru (from the desktop: LANG C)" ] || fail "the start's choices are not as expected"
    xprop -id "$window" WM_CLASS | grep -q -F '"zorv_dev", "zorv_dev"' || fail "WM_CLASS is not zorv_dev"
    xprop -id "$window" WM_NAME | grep -q -F "\"ZORV(ver 0.76) 'problem with JUMP'\"" || fail "wrong title"
    [ "$(window_geometry "$window")" = "0 0 640 480" ] || fail "the window does not cover the screen"

    # The menu's buttons in their colours; Continue is disabled at first.
    # The first frame is logged as it is drawn: the X server may show it a
    # moment later.
    wait_for_button 100 40 250 60 0x0000
    screenshot "$game_dir/menu.ppm"
    "$ppm565" button "$game_dir/menu.ppm" 100 40 250 60 0x0000 || fail "Continue is not drawn disabled"
    "$ppm565" button "$game_dir/menu.ppm" 100 70 250 90 0x1111 || fail "New game is not drawn"
    "$ppm565" button "$game_dir/menu.ppm" 100 100 200 120 0x1111 || fail "Help is not drawn"
    "$ppm565" button "$game_dir/menu.ppm" 100 130 200 150 0x1111 || fail "Exit is not drawn"
    "$ppm565" button "$game_dir/menu.ppm" 100 180 300 200 0x1111 || fail "Intro is not drawn"

    xdotool key --window "$window" Escape
    wait_for_line "$game_log" '^debug, where\? level=1, x=320, y=400$'
    # Ten pixels a tick straight up, from y 400 to the portal's bottom edge.
    xdotool keydown --window "$window" Up
    wait_for_line "$game_log" '^debug, end level=1, ' 10
    xdotool keyup --window "$window" Up
    grep -q -x 'debug, end level=1, x=320, y=160' "$game_log" || fail "the level ended elsewhere"

    xdotool key --window "$window" F12
    expect_clean_end
    [ "$(log_without_choices "$game_log")" = "$START_LINES
debug, where? level=1, x=320, y=400
debug, end level=1, x=320, y=160
all deleted, closing log
theend" ] || fail "the log of the whole run is not as expected"
    ;;
english)
    cp -r "$run_dir/en" "$game_dir/"
    export LANG=en_GB.UTF-8
    start_game
    grep -q -x 'language: en (from the desktop: LANG en_GB.UTF-8)' "$game_log" || fail "no English from LANG"
    # The pointer where it highlights nothing; the field of dots is random,
    # so on the menu the buttons are compared, each filling its area.
    xdotool mousemove --window "$window" 600 300
    for area in "100 40 250 60" "100 70 250 90" "100 100 200 120" "100 130 200 150" "100 180 300 200"; do
        # shellcheck disable=SC2086
        screen_like en_menu $area || fail "the English menu's button at $area differs from its golden frame"
    done
    xdotool mousemove --window "$window" 150 140 click 1 mousemove --window "$window" 600 300
    screen_like en_menu_confirm 220 120 480 270 || fail "the English quit confirmation differs from its golden frame"
    xdotool mousemove --window "$window" 415 170 click 1 mousemove --window "$window" 600 300
    xdotool key --window "$window" F1
    screen_like en_help 0 0 639 479 || fail "the English help page differs from its golden frame"
    xdotool key --window "$window" Escape
    xdotool mousemove --window "$window" 175 80 click 1 mousemove --window "$window" 600 300
    screen_like en_level0_page 0 0 639 479 || fail "the English page of a new game differs from its golden frame"
    xdotool key --window "$window" F12
    expect_clean_end
    ;;
options)
    # Refused before anything is shown: no log, no settings, no window.
    for words in "--bogus" "--lang de" "--level 11" "--window=yes" "extra"; do
        status=0
        # shellcheck disable=SC2086
        (cd "$game_dir" && exec "$run_dir/arena" $words) >"$game_dir/out.txt" 2>"$game_err" || status=$?
        [ $status -eq 2 ] || fail "arena $words exited with $status, not 2"
        [ "$(wc -l <"$game_err")" -eq 2 ] && grep -q "^arena: " "$game_err" &&
            grep -q -x "Try 'arena --help' for the options." "$game_err" ||
            fail "arena $words did not say what is wrong in one line and the hint"
        [ ! -e "$game_log" ] && [ ! -e "$XDG_CONFIG_HOME" ] || fail "arena $words wrote a file"
    done
    (cd "$game_dir" && "$run_dir/arena" --help) | grep -q -e '--plugin PATH' || fail "--help names no options"
    [ "$("$run_dir/arena" --version)" = "arena $(sed -n 's/^#define ARENA_VERSION "\(.*\)"$/\1/p' \
        "$run_dir/../generated/arena_version.h")" ] || fail "--version is not the project's"

    # A plug-in without bot_move is refused with the reason, exit code 1.
    status=0
    (cd "$game_dir" && exec "$run_dir/arena" --plugin "$run_dir/font_1.dat") 2>"$game_err" || status=$?
    [ $status -eq 1 ] || fail "a file that is no plug-in did not end the start with 1 but $status"
    grep -q "^arena: bot plug-in $run_dir/font_1.dat cannot be used: " "$game_err" || fail "no reason given"
    grep -q "^bot plug-in $run_dir/font_1.dat cannot be used: " "$game_log" || fail "the log says nothing"

    # A level's source named on the command line is played at once, with
    # the plug-in named, in a window, in English.
    portal_ahead_level >"$game_dir/mine.txt"
    game_options=(--level mine.txt --plugin "$run_dir/librovbot.so" --window --lang en)
    rm -f "$game_log"
    start_game
    grep -q -x "bot plug-in: $(readlink -f "$run_dir/librovbot.so")" "$game_log" || fail "the plug-in is not named"
    grep -q -x 'language: en (as --lang asks)' "$game_log" || fail "--lang en is not taken"
    grep -q -x 'debug, where? level=1, x=320, y=400' "$game_log" || fail "the level did not start at once"
    xdotool keydown --window "$window" Up
    wait_for_line "$game_log" '^debug, end level=1, ' 10
    xdotool keyup --window "$window" Up
    xdotool key --window "$window" F12
    expect_clean_end
    ;;
keys)
    portal_ahead_level | write_level 1
    mkdir -p "$XDG_CONFIG_HOME/arena"
    printf 'key_forward = I\nmouse_sensitivity = 2\nbad line\n' >"$XDG_CONFIG_HOME/arena/settings.ini"
    start_game
    grep -q -x "settings, line 3: 'bad line' is not \"key = value\"; the line is ignored" "$game_log" ||
        fail "the bad line is not named"
    xdotool key --window "$window" Escape
    wait_for_line "$game_log" '^debug, where\? level=1, x=320, y=400$'
    xdotool keydown --window "$window" i
    wait_for_line "$game_log" '^debug, end level=1, ' 10
    xdotool keyup --window "$window" i
    xdotool key --window "$window" F12
    expect_clean_end
    [ "$(cat "$XDG_CONFIG_HOME/arena/settings.ini")" = "key_forward = I
mouse_sensitivity = 2
bad line" ] || fail "the settings file was changed"
    ;;
broken_level)
    portal_ahead_level | sed 's/^walls$/wals/' >"$game_dir/level1.txt"
    "$arena_data" pack "$game_dir/level1.txt" "$game_dir/level1.dat" 2>/dev/null &&
        fail "the data tool packed a level the game cannot load"
    "$arena_data" pack --force "$game_dir/level1.txt" "$game_dir/level1.dat" 2>/dev/null ||
        fail "the data tool did not pack the level when forced"
    expected=$(cd "$game_dir" && "$arena_data" check-level level1.dat 2>&1 >/dev/null) &&
        fail "check-level found no error"
    start_game
    xdotool key --window "$window" Escape
    wait_for_line "$game_log" '^cannot load the level: '
    [ "$(grep '^cannot load the level: ' "$game_log")" = "cannot load the level: $game_dir/$expected" ] ||
        fail "the log line does not say what check-level says: $(grep '^cannot load' "$game_log")"
    screenshot "$game_dir/failed.ppm"
    for point in "320 240" "5 5" "634 474"; do
        # shellcheck disable=SC2086
        [ "$("$ppm565" pixel "$game_dir/failed.ppm" $point)" = 0x0000 ] || fail "the load-failure page is not black at $point"
    done
    xdotool key --window "$window" F12
    expect_clean_end
    ;;
confirm)
    start_game
    quit_by_confirmation
    expect_clean_end
    ;;
leaks_f12 | leaks_confirm)
    command -v valgrind >/dev/null || fail "valgrind is missing (scripts/test.sh installs it)"
    # No session bus: libdbus, which SDL would load for it, keeps what it takes.
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    start_game valgrind --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect \
        --errors-for-leak-kinds=definite,indirect --keep-debuginfo=yes --num-callers=40 \
        --suppressions="$here/valgrind.supp" --log-file="$game_dir/valgrind.log"
    # Some play first: a level started, the player driven and firing.
    # Under valgrind every step is many times slower: the waits are longer.
    xdotool key --window "$window" Escape
    wait_for_line "$game_log" '^debug, where\? level=1, ' 30
    xdotool keydown --window "$window" Up mousedown 1
    wait_for_line "$game_log" '^debug, end level=1, ' 30
    xdotool keyup --window "$window" Up mouseup 1
    # On to level 2, which is missing: the load-failure page.
    xdotool key --window "$window" Escape
    if [ "$scenario" = leaks_f12 ]; then
        xdotool key --window "$window" F12
    else
        xdotool key --window "$window" Escape  # to the menu
        quit_by_confirmation
    fi
    expect_clean_end
    grep -E 'definitely lost|indirectly lost|ERROR SUMMARY' "$game_dir/valgrind.log"
    ;;
bars)
    # On a 1280 x 1024 screen the picture is scaled by 2 onto 0..1279 x
    # 32..991, with black bars above and below it. A click in the lower bar,
    # under the help page's "back to the menu" button, must hit nothing.
    start_game
    xdotool key --window "$window" F1
    sleep 1
    screenshot "$game_dir/help.ppm"
    xdotool mousemove 1270 1010 click 1
    sleep 1
    screenshot "$game_dir/after_bar.ppm"
    differing=$(compare -metric AE "$game_dir/help.ppm" "$game_dir/after_bar.ppm" null: 2>&1 || true)
    [ "$differing" = "0" ] || fail "the click in the bar changed $differing pixels of the help page"
    # The same button clicked on the picture goes back to the menu.
    xdotool mousemove 1120 962 click 1
    sleep 1
    screenshot "$game_dir/after_button.ppm"
    differing=$(compare -metric AE "$game_dir/help.ppm" "$game_dir/after_button.ppm" null: 2>&1 || true)
    [ "$differing" != "0" ] || fail "the button itself did not leave the help page"
    xdotool key --window "$window" F12
    expect_clean_end
    ;;
record)
    # Level 1 to stay in: the player turning on the spot, a bot wandering
    # far off (its range too short to shoot), the portal out of the way.
    write_level 1 <<'LEVEL'
MH103
am
0
np
1
nw
0
pjs
p-j
320
240
0
0
12
100
p-j
100
100
90
3
10
1
walls
cw-al
0
5
0
5
portal
600
630
440
470
nazur
A level to stay in.
theend
LEVEL
    lab=$run_dir/arena-lab
    game_options=(--level 1 --record killed.replay)
    start_game
    grep -q -x 'debug, where? level=1, x=320, y=240' "$game_log" || fail "the level did not start at once"
    # Play has begun by now: the ticks since are all in play.
    started=$(date +%s%N)
    xdotool keydown --window "$window" Left
    sleep 4
    played_ms=$((($(date +%s%N) - started) / 1000000))
    kill -KILL "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    xdotool keyup Left
    status=0
    out=$("$lab" replay "$game_dir/killed.replay" --gif "$game_dir/killed.gif" 2>&1) || status=$?
    echo "killed after $played_ms ms of play: $out"
    [ $status -eq 3 ] || fail "the replay of the killed session exited with $status, not 3"
    ticks=$(echo "$out" | sed -n 's/^replay matches up to tick [0-9]* (\([0-9]*\) ticks): the file ends there, where the recording was cut$/\1/p')
    [ -n "$ticks" ] || fail "the replay does not say that it matches up to where the file was cut"
    # A tick every 50 ms, written a second (20 ticks) at a time; 3 ticks
    # more for a timer that runs late on a busy machine.
    least=$((played_ms / 50 - 20 - 3))
    [ "$ticks" -ge "$least" ] || fail "$ticks ticks replayed, fewer than the $least that $played_ms ms of play wrote"
    [ "$(head -c 6 "$game_dir/killed.gif")" = GIF89a ] || fail "no GIF of the part the file has"

    # Quit with F12: the file is whole and replays to a match.
    game_options=(--level 1 --record quit.replay)
    rm -f "$game_log"
    start_game
    xdotool keydown --window "$window" Left
    sleep 1
    xdotool keyup --window "$window" Left key --window "$window" F12
    expect_clean_end
    out=$("$lab" replay "$game_dir/quit.replay" 2>&1) || fail "the replay of the quit session failed: $out"
    echo "quit: $out"
    [[ $out =~ ^replay\ matches\ \([1-9][0-9]*\ ticks\)$ ]] || fail "the quit session does not replay to a match"
    ;;
sigterm)
    start_game
    kill -TERM "$game_pid"
    expect_clean_end
    ;;
flood)
    start_game
    key_target=(--window "$window")
    expect_input_to_keep_up
    xdotool key --window "$window" F12
    expect_clean_end
    ;;
no_font)
    rm "$game_dir/font_1.dat"
    answer_box_of_failed_start "font file not found" "$game_dir/font_1.dat"
    [ "$(cat "$game_log")" = "start log" ] || fail "the log holds more than 'start log'"
    ;;
no_help)
    rm "$game_dir/g_help.dat"
    answer_box_of_failed_start "help file not found" "$game_dir/g_help.dat"
    grep -q -x -F "help file not found: $game_dir/g_help.dat" "$game_log" ||
        fail "the log does not name the missing help file"
    [ "$(tail -n 2 "$game_log")" = "all deleted, closing log
theend" ] || fail "the log does not end with 'all deleted, closing log' and 'theend'"
    ;;
no_display)
    status=0
    (cd "$game_dir" && unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER && exec "$run_dir/arena") 2>"$game_err" || status=$?
    [ $status -eq 1 ] || fail "without a display the game exited with $status"
    grep -q "no display" "$game_err" || fail "the error output does not say that there is no display"
    ;;
*)
    fail "unknown scenario $scenario"
    ;;
esac
echo "PASS"
