#!/usr/bin/env bash
# Builds the Windows program (arena.exe, rovbot.dll) with the MinGW-w64 cross
# compiler and packs build/windows/arena-win32.zip: the program, the plug-in,
# the data (the English edition's in en\), the font's licence and README.txt.
# With --test it first runs the Windows test suite under Wine (the end-to-end
# tests in a virtual X server).
#   scripts/windows.sh [--test]
# The archive's bytes depend only on the sources: fixed times, sorted names,
# no extra attributes, and programs linked without a time stamp.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
run_tests=false
if [ "${1:-}" = "--test" ]; then
    run_tests=true
elif [ $# -gt 0 ]; then
    echo "usage: scripts/windows.sh [--test]" >&2
    exit 2
fi

ensure_i386_architecture
ensure_packages "${WINDOWS_PACKAGES[@]}"
if $run_tests; then
    ensure_packages "${E2E_PACKAGES[@]}"
    cmake --workflow --preset windows
else
    cmake --preset windows
    cmake --build --preset windows --target arena rovbot arena_data
fi

build=build/windows
stage=$build/zip/arena-win32
rm -rf "$build/zip"
mkdir -p "$stage"
cp "$build/run/arena.exe" "$build/run/rovbot.dll" "$build/run/"*.dat "$stage/"
# The English edition of the texts, in the folder the game looks in for it.
mkdir "$stage/en"
cp "$build/run/en/"*.dat "$stage/en/"
cp data/font_1.LICENSE "$stage/font_1.LICENSE"
# Windows text: CR LF line ends.
sed 's/$/\r/' packaging/windows/README.txt >"$stage/README.txt"
sed -i 's/$/\r/' "$stage/font_1.LICENSE"

archive=$PWD/$build/arena-win32.zip
rm -f "$archive"
(
    cd "$build/zip"
    find arena-win32 -exec touch -h -d '2000-01-01 00:00:00 UTC' {} +
    find arena-win32 -type f | LC_ALL=C sort | TZ=UTC zip -X -q "$archive" -@
)
echo "$archive"
