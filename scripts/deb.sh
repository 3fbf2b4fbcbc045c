#!/usr/bin/env bash
# Builds the Debian package build/deb/arena_VERSION_ARCH.deb in one step
# (the deb workflow preset: a hardened release build installed under /usr,
# packed by CPack, dependencies from dpkg-shlibdeps) and checks it: its
# files are those of packaging/install_tree.txt.in, lintian finds no error
# or warning, the desktop entry and the AppStream data pass their
# validators. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

rm -f build/deb/arena_*.deb
cmake --workflow --preset deb
deb=$(ls build/deb/arena_*.deb)

lintian --fail-on error,warning "$deb"
contents=$(mktemp -d)
trap 'rm -rf "$contents" "$contents.tree"' EXIT
dpkg-deb -x "$deb" "$contents"
# The package holds exactly the tree `cmake --install` lays out.
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' build/deb/CMakeCache.txt)
[ "$(ls -A "$contents")" = "${prefix#/}" ] || { echo "deb.sh: files outside $prefix" >&2; exit 1; }
(cd "$contents/$prefix" && find . \( -type f -o -type l \) -printf '%m %P\n' | sort) >"$contents.tree"
if ! sort build/deb/packaging/install_tree.txt | diff -u - "$contents.tree"; then
    echo "deb.sh: the package's files differ from packaging/install_tree.txt.in (- expected, + packed)" >&2
    exit 1
fi
desktop-file-validate "$contents"/usr/share/applications/arena.desktop
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
echo "$deb"
