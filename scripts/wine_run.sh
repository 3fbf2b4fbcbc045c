#!/usr/bin/env bash
# Runs a Windows program under Wine in a 32-bit Wine prefix of the project's
# own (WINEPREFIX, or build/wine-prefix beside this script's folder), made on
# first use. Returns the program's exit code. Used by the Windows build to run
# its tests and data tool.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/wine-prefix}
export WINEARCH=${WINEARCH:-win32}
export WINEDEBUG=${WINEDEBUG:--all}
# No menu entries or file associations on the host, no Mono or Gecko prompts.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d;mscoree=d;mshtml=d}
ready=$WINEPREFIX/arena-prefix-ready
if [ ! -f "$ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # Several tests may start at once: one of them makes the prefix.
    (
        flock 9
        if [ ! -f "$ready" ]; then
            wineboot -i >/dev/null 2>&1 || true
            # A virtual X server has no graphics card: Wine's OpenGL renderer
            # (on Mesa's llvmpipe) showed nothing of a DirectDraw primary
            # surface there; its GDI renderer shows every frame.
            wine reg add 'HKCU\Software\Wine\Direct3D' /v renderer /d gdi /f >/dev/null 2>&1
            wineserver -w
            touch "$ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi
# The prefix's server, made to wait a minute before it ends: one that ends
# on its own a few seconds after the last program refuses a program that
# starts while it shuts down ("a wine server seems to be running, but I
# cannot connect to it"), as happens between tests on a busy machine. The
# first program of a server also starts Wine's own background programs,
# which keep its output open for as long as the server lives: wineboot
# starts them here, with no output to keep, so that a test's output ends
# with its program. They must not hold the lock either.
(
    flock 9
    if wineserver -p60 >/dev/null 2>&1 9>&-; then
        wine wineboot >/dev/null 2>&1 </dev/null 9>&- || true
    fi
) 9>"$WINEPREFIX.lock"
exec wine "$@"
