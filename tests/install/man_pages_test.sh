#!/usr/bin/env bash
# The manual pages as they are installed (made at install time, so that
# they name the folders of the prefix really installed into): `cmake
# --install` into a temporary prefix, then every page in share/man/man6
#   - renders with `man -l` and with `groff -man`, every warning on (w, as
#     -ww), without one warning;
#   - has every @VARIABLE@ filled in, and names the installed folders under
#     that prefix (none under the prefix the build was configured with);
#   - never goes on with text right after .RE: inside an entry that puts the
#     text out of the entry, at the section's margin (.IP, .PP or .TP must
#     say where it goes);
#   - lists in its SYNOPSIS every option the program's (or its command's)
#     --help names; for `arena-lab battle`, whose synopsis says [OPTIONS],
#     the page as a whole.
# Usage: man_pages_test.sh BUILD_DIR GAMESDIR PKGLIBDIR PKGDATADIR
set -uo pipefail
build=$1
gamesdir=$2
pkglibdir=$3
pkgdatadir=$4

for tool in man groff; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/test.sh installs it)" >&2; exit 1; }
done
source "$(dirname "$0")/install_lib.sh"
install_build "$build"
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")

# man-db throws the formatter's warnings away unless told to keep them.
export LC_ALL=C.UTF-8 MAN_KEEP_STDERR=1
pages=("$root"/share/man/man6/*.6.gz)
[ -e "${pages[0]}" ] || { echo "FAIL: no manual pages installed in share/man/man6" >&2; exit 1; }
for page in "${pages[@]}"; do
    name=$(basename "$page" .gz)
    zcat "$page" >"$work/$name"
    # On a terminal's 80 columns, and on 200 for the text checked below
    # (no path broken over two lines).
    for width in 80 200; do
        MANWIDTH=$width man --warnings=w -l "$page" >"$work/$name.txt" 2>"$work/$name.man.err"
        [ $? -eq 0 ] && [ ! -s "$work/$name.man.err" ] ||
            { cat "$work/$name.man.err" >&2; fail "$name: man -l warns ($width columns)"; }
    done
    groff -ww -man -Tutf8 -z "$work/$name" 2>"$work/$name.groff.err"
    [ $? -eq 0 ] && [ ! -s "$work/$name.groff.err" ] ||
        { cat "$work/$name.groff.err" >&2; fail "$name: groff -ww warns"; }
    grep -n '@[A-Za-z_]*@' "$work/$name" && fail "$name: a @VARIABLE@ is left unfilled"
    if [ "$configured" != "$root" ] && grep -qF "$configured/" "$work/$name.txt"; then
        grep -nF "$configured/" "$work/$name.txt" >&2
        fail "$name names the configured prefix $configured, not the one installed into"
    fi
    awk -v page="$name" '
        after_re && !/^\./ { printf "%s:%d: text right after .RE: %s\n", page, NR, $0; bad = 1 }
        { after_re = /^\.RE/ }
        END { exit bad }
    ' "$work/$name" >&2 || fail "$name: text right after .RE falls out of its entry"
done

# The pages that name the installed folders name them under this prefix.
grep -qF "$root/$pkgdatadir" "$work/arena.6.txt" && grep -qF "$root/$pkglibdir" "$work/arena.6.txt" ||
    fail "arena(6) does not name the installed folders $root/$pkgdatadir and $root/$pkglibdir"
if [ -e "$work/arena-lab.6.txt" ]; then
    grep -qF "$root/$pkglibdir/arena-lab-host" "$work/arena-lab.6.txt" ||
        fail "arena-lab(6) does not name $root/$pkglibdir/arena-lab-host"
fi

# synopsis PAGE: the rendered SYNOPSIS section of PAGE.
synopsis() {
    awk '/^SYNOPSIS/ { on = 1; next } on && /^[^ ]/ { exit } on' "$work/$1.txt"
}
# expect_options WHERE TEXT_FILE COMMAND...: every --option of COMMAND's
# help (on its Usage lines, or starting a line of its option list; not the
# options of other commands its text may mention) is in TEXT_FILE.
expect_options() {
    local where=$1 text=$2 option
    shift 2
    "$@" >"$work/help.txt" 2>&1
    for option in $(awk '/^Usage:/ { usage = 1 } usage && /^$/ { usage = 0 }
                         usage { print; next } /^[ \t]+--/ { print $1 }' "$work/help.txt" |
                    grep -oE -- '--[a-z][a-z-]*' | sort -u); do
        grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" "$text" ||
            fail "$where lacks $option, which '${*##*/}' names"
    done
}
tools=$root/$gamesdir
synopsis arena.6 >"$work/synopsis.txt"
expect_options "the synopsis of arena(6)" "$work/synopsis.txt" "$tools/arena" --help
synopsis arena-data.6 >"$work/synopsis.txt"
for command in pack unpack check-level font; do
    expect_options "the synopsis of arena-data(6)" "$work/synopsis.txt" "$tools/arena-data" "$command" --help
done
if [ -e "$work/arena-lab.6.txt" ]; then
    synopsis arena-lab.6 >"$work/synopsis.txt"
    for command in merge replay; do
        expect_options "the synopsis of arena-lab(6)" "$work/synopsis.txt" "$tools/arena-lab" "$command" --help
    done
    expect_options "arena-lab(6)" "$work/arena-lab.6.txt" "$tools/arena-lab" battle --help
fi

[ $failures -eq 0 ] || exit 1
echo "${#pages[@]} manual pages render without warnings and name the installed folders"
