#!/usr/bin/env bash
# Builds the Debian package build/deb/arena_VERSION_ARCH.deb in one step
# (the deb workflow preset: a hardened release build installed under /usr,
# packed by CPack, dependencies from dpkg-shlibdeps) and checks it: lintian
# with no error or warning, the desktop entry and the AppStream data
# through their validators. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

rm -f build/deb/arena_*.deb
cmake --workflow --preset deb
deb=$(ls build/deb/arena_*.deb)

lintian --fail-on error,warning "$deb"
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
desktop-file-validate "$contents"/usr/share/applications/arena.desktop
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
echo "$deb"
