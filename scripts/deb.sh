#!/usr/bin/env bash
# Builds the Debian packages in one step (the deb workflow preset: a hardened
# release build installed under /usr, packed by CPack, dependencies from
# dpkg-shlibdeps):
#   build/deb/arena_VERSION_ARCH.deb            the game, its tools and data
#   build/deb/arena-plugin-dev_VERSION_all.deb  the plug-in kit
# and checks them: each holds exactly the files of its list
# (packaging/install_tree.txt.in, packaging/plugin_kit_tree.txt.in), lintian
# finds no error or warning, the desktop entry and the AppStream data pass
# their validators. Prints the packages' paths last, the game's first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

rm -f build/deb/*.deb
cmake --workflow --preset deb
game=$(ls build/deb/arena_*.deb)
kit=$(ls build/deb/arena-plugin-dev_*.deb)

contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' build/deb/CMakeCache.txt)

# check_package DEB LIST NAME: lintian, and the package holds exactly the
# files of LIST (the tree `cmake --install` lays out for its component), with
# their modes, under the prefix and nowhere else. Leaves the files in
# $contents/NAME.
check_package() {
    local deb=$1 list=$2 name=$3
    lintian --fail-on error,warning "$deb"
    mkdir "$contents/$name"
    dpkg-deb -x "$deb" "$contents/$name"
    [ "$(ls -A "$contents/$name")" = "${prefix#/}" ] || { echo "deb.sh: $deb has files outside $prefix" >&2; exit 1; }
    (cd "$contents/$name/$prefix" && find . \( -type f -o -type l \) -printf '%m %P\n' | sort) >"$contents/$name.tree"
    if ! sort "$list" | diff -u - "$contents/$name.tree"; then
        echo "deb.sh: the files of $deb differ from packaging/${list##*/}.in (- expected, + packed)" >&2
        exit 1
    fi
}
check_package "$game" build/deb/packaging/install_tree.txt game
check_package "$kit" build/deb/packaging/plugin_kit_tree.txt kit
desktop-file-validate "$contents"/game/usr/share/applications/arena.desktop
appstreamcli validate --no-net "$contents"/game/usr/share/metainfo/*.metainfo.xml
echo "$game"
echo "$kit"
