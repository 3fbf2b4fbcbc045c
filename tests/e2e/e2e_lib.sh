# Helpers of the end-to-end tests, sourced by them; they run under
# xvfb_run.sh (DISPLAY set).

# ImageMagick's own convert (another convert may come first on the PATH).
if [ -x /usr/bin/convert ]; then CONVERT=/usr/bin/convert; else CONVERT=convert; fi

for tool in xdotool xprop xwininfo xwd "$CONVERT"; do
    if ! command -v "$tool" >/dev/null; then
        echo "missing $tool (scripts/test.sh installs the end-to-end tools)" >&2
        exit 1
    fi
done

# fail MESSAGE: reports and ends the test (the EXIT trap of the test cleans up).
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# screenshot FILE: the whole screen as a binary PPM of 8 bits a channel.
screenshot() {
    xwd -root -silent | "$CONVERT" xwd:- -depth 8 "ppm:$1"
}

# wait_for_line FILE REGEX [SECONDS]: waits until a line of FILE matches.
wait_for_line() {
    local file=$1 regex=$2 seconds=${3:-10}
    local tries=$((seconds * 20))
    while [ $tries -gt 0 ]; do
        grep -q -E -- "$regex" "$file" 2>/dev/null && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    fail "no line matching '$regex' in $file within ${seconds} s"
}

# wait_since_mark LINE [SECONDS]: waits until LINE has come after the mark.
wait_since_mark() {
    local line=$1 tries=$((${2:-10} * 20))
    while [ $tries -gt 0 ]; do
        tail -n +$((marked_lines + 1)) "$marked_file" | grep -q -x -F -- "$line" && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    fail "no line '$line' in $marked_file since the mark"
}

# window_geometry WINDOW: prints "X Y WIDTH HEIGHT" of the window on screen.
window_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^  Width:/ { w = $NF }
        /^  Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# window_by_title TITLE: the id of a window with exactly this title, if any
# (message boxes are not found by xdotool search, but xwininfo lists them).
window_by_title() {
    xwininfo -root -tree | awk -v title=" \"$1\": " 'index($0, title) { print $1; exit }'
}

# Lines a program writes, followed from a mark on:
#   mark FILE                      remembers how many lines FILE has now
#   expect_since_mark FILTER LINE...
#       waits until the last LINE has come after the mark, then checks that
#       the lines since the mark, less those matching the regex FILTER, are
#       exactly the LINEs in order
mark() {
    marked_file=$1
    marked_lines=$(wc -l <"$marked_file")
}
lines_since_mark() {
    tail -n +$((marked_lines + 1)) "$marked_file" | grep -v -E -- "$1" || true
}
expect_since_mark() {
    local filter=$1
    shift
    local last=${*: -1}
    local tries=200
    while [ $tries -gt 0 ] && ! lines_since_mark "$filter" | grep -q -x -F -- "$last"; do
        sleep 0.05
        tries=$((tries - 1))
    done
    local got expected
    got=$(lines_since_mark "$filter")
    expected=$(printf '%s\n' "$@")
    if [ "$got" != "$expected" ]; then
        echo "expected:" >&2
        printf '  %s\n' "$@" >&2
        echo "got:" >&2
        printf '%s\n' "$got" | sed 's/^/  /' >&2
        fail "unexpected lines in $marked_file"
    fi
}
