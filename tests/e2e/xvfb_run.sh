#!/usr/bin/env bash
# Runs a command with DISPLAY set to a fresh Xvfb server of its own, then
# stops the server.
#   xvfb_run.sh [-s WIDTHxHEIGHT] COMMAND [ARG...]
# The screen is 640 x 480 unless -s says otherwise (24-bit colour, no TCP,
# no reset when the last client leaves).
# The server picks a free display number itself and reports it once it is
# ready, so several runs can go side by side.
set -uo pipefail

screen=640x480
if [ "${1:-}" = "-s" ]; then
    screen=$2
    shift 2
fi
if [ $# -eq 0 ]; then
    echo "usage: xvfb_run.sh [-s WIDTHxHEIGHT] COMMAND [ARG...]" >&2
    exit 2
fi
if ! command -v Xvfb >/dev/null; then
    echo "xvfb_run.sh: Xvfb is missing (scripts/test.sh installs it)" >&2
    exit 1
fi

work=$(mktemp -d /tmp/arena-xvfb-XXXXXX)
xvfb_pid=""
stop_server() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 143' TERM INT

# -noreset: by default the server resets itself whenever its last client
# leaves, and refuses connections while it does; a test that kills the game
# and then sends a key would then find no display now and then.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "xvfb_run.sh: Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "xvfb_run.sh: Xvfb was not ready within 10 s" >&2
    exit 1
fi

export DISPLAY=":$(head -n 1 "$work/display")"
export SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY
"$@"
