#!/usr/bin/env bash
# The packages as a player and a bot author get them: apt-get installs the
# game and the plug-in kit; the player starts `arena` from the PATH with a
# fresh home folder and a relative --record FILE, the game shows its menu and
# logs its start in ~/.local/state/arena/Log.txt (where the data, the English
# edition's too, are linked), F12 quits it cleanly, and the replay is in the
# folder the player started it from. The bot author runs the README's
# "Writing a bot" commands for the installed packages in an empty folder, with
# no source tree: the example copied from the kit, built against the kit
# found under /usr, fought by the installed arena-lab, whose table comes out.
# Then both packages are purged and leave no file of their own behind.
#
# Needs root (it installs and removes the packages on this machine) and a
# display: run it under tests/e2e/xvfb_run.sh, as .ci/run does.
#   deb_test.sh arena_VERSION_ARCH.deb arena-plugin-dev_VERSION_all.deb
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/e2e_lib.sh"

[ $# -eq 2 ] && [ -f "$1" ] && [ -f "$2" ] ||
    { echo "usage: deb_test.sh arena_VERSION_ARCH.deb arena-plugin-dev_VERSION_all.deb" >&2; exit 2; }
package=$(readlink -f "$1")
kit_package=$(readlink -f "$2")
[ "$(dpkg-deb -f "$package" Package)" = arena ] || fail "$1 is not the package arena"
[ "$(dpkg-deb -f "$kit_package" Package)" = arena-plugin-dev ] || fail "$2 is not the package arena-plugin-dev"
packages=(arena arena-plugin-dev)
[ "$(id -u)" -eq 0 ] || fail "installing a package needs root"
for name in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" &&
        fail "$name is installed already: remove it first"
done

work=$(mktemp -d /tmp/arena-deb-XXXXXX)
game_pid=""
installed=0
finish() {
    local status=$?
    set +e
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill -KILL "$game_pid"
        wait "$game_pid"
    fi
    if [ $status -ne 0 ]; then
        echo "--- Log.txt" >&2
        cat "$work/home/.local/state/arena/Log.txt" >&2
        echo "--- the game's errors" >&2
        cat "$work/arena.err" >&2
    fi
    # Never leave the packages behind, whatever failed.
    [ $installed -eq 1 ] && apt-get purge -y -qq "${packages[@]}" >/dev/null 2>&1
    rm -rf "$work"
    exit $status
}
trap finish EXIT

export DEBIAN_FRONTEND=noninteractive
installed=1
apt-get install -y -qq "$package" "$kit_package" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get install"; }

# What the packages put in place: their files, and the folders that are
# their own.
dpkg -L "${packages[@]}" >"$work/paths.txt"
while read -r path; do
    if [ ! -d "$path" ] || [ -L "$path" ]; then
        echo "$path"
    else
        case $path in
            */arena | */arena/* | */ArenaBot | */arena-plugin-dev | */arena-plugin-dev/*) echo "$path" ;;
        esac
    fi
done <"$work/paths.txt" >"$work/owned.txt"
grep -q '^/usr/games/arena$' "$work/owned.txt" || fail "the package has no /usr/games/arena"
grep -q '^/usr/include/arena/bot_contract.h$' "$work/owned.txt" || fail "the kit has no /usr/include/arena/bot_contract.h"

# A player's session: a fresh home, the PATH a Debian user has.
home=$work/home
mkdir -p "$home"
player_env=(env -i HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
    DISPLAY="$DISPLAY" SDL_VIDEODRIVER=x11)
[ "$("${player_env[@]}" sh -c 'command -v arena')" = /usr/games/arena ] || fail "arena is not found on the PATH"
[ "$("${player_env[@]}" arena --version)" = "arena $(dpkg-query -W -f='${Version}' arena)" ] ||
    fail "arena --version does not tell the package's version"

# Started from a folder of the player's own, recording the session there
# (the game itself runs in ~/.local/state/arena).
log=$home/.local/state/arena/Log.txt
mkdir -p "$work/player"
(cd "$work/player" && exec "${player_env[@]}" arena --record session.replay) 2>"$work/arena.err" &
game_pid=$!
wait_for_line "$log" '^ firsttime draw mem_pitch=' 60
[ "$(head -n 1 "$log")" = "start log" ] && grep -q -x "GameInit passed" "$log" ||
    fail "the start-up log is not as expected"
state=$home/.local/state/arena
for name in level1.dat en/level1.dat en/g_help.dat; do
    [ "$(readlink -f "$state/$name")" = "/usr/share/games/arena/$name" ] ||
        fail "$state/$name does not lead to the installed $name"
done
window=$(xdotool search --class zorv_dev | head -n 1)
[ -n "$window" ] || fail "no window of class zorv_dev"

# The first frames: the menu's "New game" button is drawn.
drawn=0
for _ in $(seq 100); do
    screenshot "$work/screen.ppm"
    brightest=$("$CONVERT" "$work/screen.ppm" -crop 150x20+100+70 -format '%[fx:maxima]' info:)
    if [ "$brightest" != 0 ]; then
        drawn=1
        break
    fi
    sleep 0.1
done
[ $drawn -eq 1 ] || fail "the menu is not on the screen"

xdotool key --window "$window" F12
status=0
wait "$game_pid" || status=$?
game_pid=""
[ $status -eq 0 ] || fail "the game exited with $status"
[ "$(tail -n 1 "$log")" = theend ] || fail "the log does not end with 'theend'"
[ -s "$work/player/session.replay" ] || fail "the relative --record FILE is not in the folder arena was started from"
[ ! -e "$home/.local/state/arena/session.replay" ] || fail "the relative --record FILE was written in the game's folder"
(cd "$work/player" && "${player_env[@]}" arena-lab replay session.replay) >"$work/replay.txt" 2>&1
grep -q "^replay matches" "$work/replay.txt" || { cat "$work/replay.txt" >&2; fail "arena-lab replay of the recorded session"; }

# Writing a bot with the installed packages alone: the README's commands, as
# a bot author types them, starting in an empty folder with the player's
# environment; no source tree is at hand.
commands=$("$here/readme_commands.sh" "$here/../../README.md" "**With the packages installed**") ||
    fail "the README has no commands for writing a bot with the installed packages"
mkdir "$work/empty"
(cd "$work/empty" && exec "${player_env[@]}" bash -euo pipefail -c "$commands") >"$work/bot.txt" 2>&1 ||
    { cat "$work/bot.txt" >&2; fail "the README's commands for writing a bot with the installed packages failed"; }
# The kit was found where the package put it, with no prefix given.
grep -q '^ArenaBot_DIR:PATH=/usr/share/cmake/ArenaBot$' "$home/mybot/build/CMakeCache.txt" ||
    fail "the example did not find the kit under /usr/share/cmake/ArenaBot"
# The table: its heading, then levels 1 to 3 at the sizes a straight run
# brings, five rounds each, every one played out.
grep -q 'call-us' "$work/bot.txt" && grep -Eq '^1 +16 +5 ' "$work/bot.txt" &&
    grep -Eq '^2 +17 +5 ' "$work/bot.txt" && grep -Eq '^3 +18 +5 ' "$work/bot.txt" &&
    ! grep -q 'failed to load' "$work/bot.txt" ||
    { cat "$work/bot.txt" >&2; fail "arena-lab battle printed no table for the example plug-in"; }
cat "$work/bot.txt"

installed=0
apt-get purge -y -qq "${packages[@]}" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get purge"; }
left=0
while read -r path; do
    if [ -e "$path" ] || [ -L "$path" ]; then
        echo "left behind: $path" >&2
        left=1
    fi
done <"$work/owned.txt"
[ $left -eq 0 ] || fail "the packages left files in /usr"
# What the game made in the player's home is the player's, and stays (the
# README says how to remove it).
[ -f "$home/.local/state/arena/Log.txt" ] || fail "the purge took the player's folder away"
echo "installed, started from the PATH, quit with F12, a bot written from the README, purged: all as expected"
