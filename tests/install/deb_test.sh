#!/usr/bin/env bash
# The package as a player gets it: apt-get installs it, the player starts
# `arena` from the PATH with a fresh home folder, the game shows its menu and
# logs its start in ~/.local/state/arena/Log.txt (where the data, the English
# edition's too, are linked), F12 quits it cleanly; then
# the package is purged and leaves no file of its own behind.
#
# Needs root (it installs and removes the package on this machine) and a
# display: run it under tests/e2e/xvfb_run.sh, as .ci/run does.
#   deb_test.sh PACKAGE.deb
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/e2e_lib.sh"

[ $# -eq 1 ] && [ -f "$1" ] || { echo "usage: deb_test.sh PACKAGE.deb" >&2; exit 2; }
package=$(readlink -f "$1")
[ "$(id -u)" -eq 0 ] || fail "installing a package needs root"
dpkg-query -W -f='${Status}' arena 2>/dev/null | grep -q "install ok installed" &&
    fail "arena is installed already: remove it first"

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
    # Never leave the package behind, whatever failed.
    [ $installed -eq 1 ] && apt-get purge -y -qq arena >/dev/null 2>&1
    rm -rf "$work"
    exit $status
}
trap finish EXIT

export DEBIAN_FRONTEND=noninteractive
installed=1
apt-get install -y -qq "$package" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get install"; }

# What the package put in place: its files, and the folders that are its own.
dpkg -L arena >"$work/paths.txt"
while read -r path; do
    if [ ! -d "$path" ] || [ -L "$path" ]; then
        echo "$path"
    elif [ "$(basename "$path")" = arena ]; then
        echo "$path"
    fi
done <"$work/paths.txt" >"$work/owned.txt"
grep -q '^/usr/games/arena$' "$work/owned.txt" || fail "the package has no /usr/games/arena"

# A player's session: a fresh home, the PATH a Debian user has.
home=$work/home
mkdir -p "$home"
player_env=(env -i HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
    DISPLAY="$DISPLAY" SDL_VIDEODRIVER=x11)
[ "$("${player_env[@]}" sh -c 'command -v arena')" = /usr/games/arena ] || fail "arena is not found on the PATH"
[ "$("${player_env[@]}" arena --version)" = "arena $(dpkg-query -W -f='${Version}' arena)" ] ||
    fail "arena --version does not tell the package's version"

log=$home/.local/state/arena/Log.txt
(cd / && exec "${player_env[@]}" arena) 2>"$work/arena.err" &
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

installed=0
apt-get purge -y -qq arena >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get purge"; }
left=0
while read -r path; do
    if [ -e "$path" ] || [ -L "$path" ]; then
        echo "left behind: $path" >&2
        left=1
    fi
done <"$work/owned.txt"
[ $left -eq 0 ] || fail "the package left files in /usr"
echo "installed, started from the PATH, quit with F12, purged: all as expected"
