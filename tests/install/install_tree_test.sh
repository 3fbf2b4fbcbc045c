#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what came out:
#   - exactly the expected files, with their modes;
#   - the desktop entry and the AppStream data pass their validators, and the
#     icons are PNGs of the sizes their folders name;
#   - the tools and the launcher tell the project's version, and the bot lab
#     finds the installed levels;
#   - the launcher prepares the player's folder (links to the installed data
#     and, in en/, to their English edition; the player's own files kept and
#     winning in either language, its own plug-in preferred) and starts the
#     installed game there. No display is given, so the game stops after its
#     first log lines (exit code 1), which is enough to see where it ran;
#   - relative file names on the launcher's command line (--record, --level,
#     --plugin) are taken from the folder it was started in, not the game's.
# Usage: install_tree_test.sh BUILD_DIR EXPECTED_LIST VERSION GAMESDIR DATADIR
#                             PLUGIN_WITHOUT_BOT_MOVE
set -uo pipefail
build=$1
expected=$2
version=$3
gamesdir=$4
datadir=$5
bad_plugin=$6

source "$(dirname "$0")/install_lib.sh"
install_build "$build"

# The tree, file by file with its mode.
(cd "$root" && find . \( -type f -o -type l \) -printf '%m %P\n' | sort) >"$work/got.txt"
sort "$expected" >"$work/expected.txt"
if ! diff -u "$work/expected.txt" "$work/got.txt" >"$work/tree.diff"; then
    cat "$work/tree.diff" >&2
    fail "the installed tree differs from the list (- expected, + installed)"
fi

# Desktop integration.
desktop=$(find "$root" -name arena.desktop)
metainfo=$(find "$root" -name '*.metainfo.xml')
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
else
    fail "desktop-file-validate is missing (scripts/test.sh installs it)"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
        { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
    grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream release is not $version"
else
    fail "appstreamcli is missing (scripts/test.sh installs it)"
fi
for icon in $(find "$root" -path '*/hicolor/*/apps/arena.png'); do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    # Width and height are the two big-endian words after the IHDR tag.
    header=$(od -An -tx1 -j12 -N12 "$icon" | tr -d ' \n')
    width=$((16#${header:8:8}))
    height=$((16#${header:16:8}))
    [ "${header:0:8}" = 49484452 ] && [ "${width}x${height}" = "$size" ] ||
        fail "$icon is not a ${size} PNG (header $header)"
done

# Versions.
[ "$("$root/$gamesdir/arena-data" --version)" = "arena-data $version" ] || fail "arena-data --version"
[ "$("$root/$gamesdir/arena" --version)" = "arena $version" ] || fail "arena --version"
"$root/$gamesdir/arena" --help | grep -q '^Usage: arena' || fail "arena --help"

# The bot lab, when the build has it: installed, it finds the installed
# levels from any folder and fights the installed plug-in.
if [ -e "$root/$gamesdir/arena-lab" ]; then
    [ "$("$root/$gamesdir/arena-lab" --version)" = "arena-lab $version" ] || fail "arena-lab --version"
    plugin=$(find "$root" -name librovbot.so)
    (cd "$work" && "$root/$gamesdir/arena-lab" battle --level 1 --rounds 1 --ticks 100 "$plugin") \
        >"$work/lab.txt" 2>&1 || { cat "$work/lab.txt" >&2; fail "the installed arena-lab did not fight level 1"; }
fi

# run_launcher HOME [VAR=VALUE...]: the installed launcher with a clean
# environment and no display; sets status and leaves its error output in
# $work/err.txt.
run_launcher() {
    local home=$1
    shift
    (cd "$work" && env -i PATH=/usr/bin:/bin ${home:+HOME=$home} "$@" "$root/$gamesdir/arena" \
        >"$work/out.txt" 2>"$work/err.txt")
    status=$?
}

# expect_played FOLDER: the game ran in FOLDER, reading the linked data, the
# English edition's in FOLDER/en.
expect_played() {
    local folder=$1 name
    [ "$(stat -c %a "$folder")" = 700 ] || fail "$folder is not private to the player"
    [ "$(stat -c %a "$folder/en")" = 700 ] || fail "$folder/en is not private to the player"
    for data in "$root/$datadir"/* "$root/$datadir"/en/*; do
        [ -f "$data" ] || continue
        name=${data#"$root/$datadir/"}
        [ "$(readlink -f "$folder/$name")" = "$(readlink -f "$data")" ] ||
            fail "$folder/$name does not lead to the installed $name"
    done
    [ -f "$root/$datadir/en/level1.dat" ] || fail "no English edition installed"
    [ "$(head -n 2 "$folder/Log.txt" 2>/dev/null)" = "start log
load font passed" ] || fail "no Log.txt of a start in $folder"
}

# The default folder, then XDG_STATE_HOME when absolute, not when relative.
home=$work/home
run_launcher "$home"
[ $status -eq 1 ] && grep -q "no display" "$work/err.txt" ||
    { cat "$work/err.txt" >&2; fail "the game did not stop for want of a display (exit $status)"; }
expect_played "$home/.local/state/arena"

run_launcher "$home" XDG_STATE_HOME="$work/state"
expect_played "$work/state/arena"

rm -rf "$home/.local/state/arena"
run_launcher "$home" XDG_STATE_HOME=relative/state
expect_played "$home/.local/state/arena"
[ ! -e "$work/relative" ] || fail "a relative XDG_STATE_HOME was used"

# The player's own level stays; a link that leads nowhere is made again.
folder=$home/.local/state/arena
rm "$folder/level3.dat"
echo "my level" >"$folder/level3.dat"
ln -sfn "$work/gone/level4.dat" "$folder/level4.dat"
run_launcher "$home"
[ "$(cat "$folder/level3.dat")" = "my level" ] || fail "the player's own level3.dat was replaced"
[ "$(readlink -f "$folder/level4.dat")" = "$(readlink -f "$root/$datadir/level4.dat")" ] ||
    fail "the dangling level4.dat link was not made again"
rm "$folder/level3.dat"  # the next start links the installed one again

# The English edition in en/: a file of the player's own at the top must win
# over the installed English one, so the launcher leaves no link of its own
# in en/ in front of it. Case by case, run in turn on the same folder: what
# is done to it, then what en/level1.dat must be after a start: a link to
# the installed English level1.dat, none at all (the English game falls back
# to the player's level1.dat), or the player's own file, untouched.
en_level=$root/$datadir/en/level1.dat
own_top() { rm -f "$folder/level1.dat" && echo "my level" >"$folder/level1.dat"; }
set_up_fresh() { rm -rf "$folder"; }
set_up_own_level() { own_top; }
set_up_link_to_installed() { ln -sfn "$root/$datadir/level1.dat" "$folder/level1.dat"; }
set_up_own_link() { echo "my level" >"$work/my_level1.dat" && ln -sfn "$work/my_level1.dat" "$folder/level1.dat"; }
set_up_own_english() { rm -f "$folder/level1.dat" "$folder/en/level1.dat" && echo "my English level" >"$folder/en/level1.dat"; }
set_up_own_both() { own_top; }
set_up_stale() { rm -f "$folder/level1.dat" "$folder/en/level1.dat" && ln -s "$work/gone/en/level1.dat" "$folder/en/level1.dat"; }
set_up_stale_beside_own() { own_top && ln -sfn "$work/gone/en/level1.dat" "$folder/en/level1.dat"; }
# Each set-up starts from what the case above it left.
#   set-up                     en/level1.dat  level1.dat
en_cases=(
    "set_up_fresh              installed      installed"
    "set_up_own_level          none           mine"
    "set_up_link_to_installed  installed      installed"
    "set_up_own_link           none           mine"
    "set_up_own_english        mine           installed"
    "set_up_own_both           mine           mine"
    "set_up_stale              installed      installed"
    "set_up_stale_beside_own   none           mine"
)
for case in "${en_cases[@]}"; do
    read -r set_up want_en want_top <<<"$case"
    "$set_up" || { fail "$set_up could not prepare the folder"; continue; }
    run_launcher "$home"
    grep -q "no display" "$work/err.txt" || { cat "$work/err.txt" >&2; fail "$set_up: the game did not start"; }
    en=$folder/en/level1.dat
    case $want_en in
        installed) [ "$(readlink -f "$en")" = "$(readlink -f "$en_level")" ] ||
            fail "$set_up: en/level1.dat does not lead to the installed English level" ;;
        none) [ ! -e "$en" ] && [ ! -L "$en" ] || fail "$set_up: en/level1.dat stands in front of the player's level1.dat" ;;
        mine) [ ! -L "$en" ] && [ "$(cat "$en")" = "my English level" ] ||
            fail "$set_up: the player's own en/level1.dat was replaced" ;;
    esac
    case $want_top in
        installed) [ "$(readlink -f "$folder/level1.dat")" = "$(readlink -f "$root/$datadir/level1.dat")" ] ||
            fail "$set_up: level1.dat does not lead to the installed level" ;;
        mine) [ "$(cat "$folder/level1.dat")" = "my level" ] || fail "$set_up: the player's own level1.dat was replaced" ;;
    esac
    [ "$(readlink -f "$folder/en/level2.dat")" = "$(readlink -f "$root/$datadir/en/level2.dat")" ] ||
        fail "$set_up: en/level2.dat does not lead to the installed English level"
done
rm -f "$folder/level1.dat" "$folder/en/level1.dat"  # the next start links both again

# The player's own plug-in comes first: one without bot_move stops the game
# before it starts, which shows that it was the one bound.
cp "$bad_plugin" "$folder/librovbot.so"
run_launcher "$home"
[ $status -eq 127 ] && grep -q bot_move "$work/err.txt" ||
    fail "the plug-in in the player's folder was not the one bound (exit $status)"
rm "$folder/librovbot.so" "$folder/Log.txt"
run_launcher "$home"
expect_played "$folder"

# Relative file names are the player's, from the folder arena is started in,
# though the game runs in its own folder: --record FILE (written at start,
# before the game finds no display), --level FILE and --plugin PATH, with the
# value after a blank or '='. A level number stays a number, and other words
# pass as they are.
start=$work/start
mkdir -p "$start/sub"
cp "$root/$datadir/level2.dat" "$start/sub/mine.dat"
cp "$bad_plugin" "$start/bad.so"
# run_started_in FOLDER ARG...: the launcher started in FOLDER with ARGs.
run_started_in() {
    local dir=$1
    shift
    (cd "$dir" && env -i PATH=/usr/bin:/bin HOME="$home" "$root/$gamesdir/arena" "$@" \
        >"$work/out.txt" 2>"$work/err.txt")
    status=$?
}
run_started_in "$start" --lang en --record session.replay --level sub/mine.dat
[ $status -eq 1 ] && grep -q "no display" "$work/err.txt" ||
    { cat "$work/err.txt" >&2; fail "relative --record and --level: the game did not start (exit $status)"; }
[ -f "$start/session.replay" ] || fail "a relative --record FILE was not written in the folder arena was started in"
[ ! -e "$folder/session.replay" ] || fail "a relative --record FILE was written in the game's folder"
run_started_in "$start/sub" --record=../other.replay --level=3 --window
[ $status -eq 1 ] && grep -q "no display" "$work/err.txt" ||
    { cat "$work/err.txt" >&2; fail "--record=FILE --level=3: the game did not start (exit $status)"; }
[ -f "$start/other.replay" ] || fail "a relative --record=FILE was not written from the folder arena was started in"
run_started_in "$start" --level=sub/mine.dat --record "$work/absolute.replay"
[ $status -eq 1 ] && [ -f "$work/absolute.replay" ] ||
    { cat "$work/err.txt" >&2; fail "--level=FILE with an absolute --record FILE (exit $status)"; }
run_started_in "$start" --plugin bad.so
[ $status -eq 1 ] && grep -q "$start/bad.so" "$work/err.txt" && grep -q bot_move "$work/err.txt" ||
    { cat "$work/err.txt" >&2; fail "a relative --plugin PATH was not taken from the folder arena was started in"; }
rm -f "$folder/Log.txt"

# Nowhere to play.
run_launcher ""
[ $status -eq 1 ] && grep -q "HOME" "$work/err.txt" || fail "no HOME and no XDG_STATE_HOME: exit $status"

[ $failures -eq 0 ] || exit 1
echo "installed tree, validators, versions and launcher: all as expected"
