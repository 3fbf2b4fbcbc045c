# Running the back-end probe in the end-to-end tests: sourced after
# e2e_lib.sh; the test passes the probe's and ppm565's paths as $1 and $2.
probe=$1
ppm565=$2
probe_work=$(mktemp -d /tmp/arena-probe-XXXXXX)
probe_out=$probe_work/probe.out
probe_err=$probe_work/probe.err
probe_pid=""

finish_probe_test() {
    local status=$?
    set +e
    if [ -n "$probe_pid" ] && kill -0 "$probe_pid" 2>/dev/null; then
        kill -KILL "$probe_pid" 2>/dev/null
        wait "$probe_pid" 2>/dev/null
    fi
    if [ $status -ne 0 ]; then
        echo "--- the probe's output" >&2
        grep -v -E '^(paint$|move )' "$probe_out" >&2 || true
        echo "--- the probe's errors" >&2
        cat "$probe_err" >&2 || true
    fi
    rm -rf "$probe_work"
    exit $status
}
trap finish_probe_test EXIT

# Starts the probe and waits for its first frame (input sent earlier is lost);
# sets probe_pid and window.
start_probe() {
    "$probe" >"$probe_out" 2>"$probe_err" &
    probe_pid=$!
    wait_for_line "$probe_out" '^first frame pitch=' 20
    window=$(xdotool search --class zorv_dev | head -n 1)
    [ -n "$window" ] || fail "no window of class zorv_dev"
}

# The probe's lines since the mark, less motion and repaints.
QUIET='^(paint$|move |mouse )'

# expect_screen LEFT TOP SCALE: the probe's picture is exact on screen.
expect_screen() {
    screenshot "$probe_work/shot.ppm"
    "$ppm565" probe "$probe_work/shot.ppm" "$@" || fail "the picture on screen is not the probe's (left $1, top $2, scale $3)"
}

expect_geometry() {
    local got
    got=$(window_geometry "$window")
    [ "$got" = "$*" ] || fail "window geometry is '$got', expected '$*'"
}

# expect_motion TOTAL: the mouse's lX since the mark adds up to TOTAL.
expect_motion() {
    local total=$1 sum=0 tries=200
    while [ $tries -gt 0 ]; do
        sum=$(tail -n +$((marked_lines + 1)) "$probe_out" | awk -F= '/^mouse lX=/ { s += $2 } END { print s + 0 }')
        [ "$sum" = "$total" ] && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    fail "the mouse's lX added up to $sum, expected $total"
}

# expect_f12_exit: once the quit has been asked for, the probe leaves through
# F12, WM_CLOSE and WM_DESTROY and exits with 0. (F12's key-up may come before
# the close or be dropped with the destroyed window's messages.)
expect_f12_exit() {
    local status=0
    wait "$probe_pid" || status=$?
    probe_pid=""
    [ $status -eq 0 ] || fail "the probe exited with $status"
    expect_since_mark "$QUIET|^quit code=|^keyup 0x7B$" "keydown 0x7B" "close" "destroy"
    grep -q -E '^quit code=0 ticks=[1-9]' "$probe_out" || fail "no quit with code 0 after timer ticks"
}
