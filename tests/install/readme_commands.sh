#!/usr/bin/env bash
# Prints the commands of the README's code block that follows the first line
# holding MARKER, with the block's four-space indent taken off, so that the
# tests run the README's own commands as a reader would type them.
#   readme_commands.sh README.md MARKER
# Prints nothing (and exits 1) when there is no such block.
set -euo pipefail
awk -v marker="$2" '
    !found && index($0, marker) { found = 1; next }
    found && /^    / { inblock = 1; print substr($0, 5); next }
    found && inblock { exit }
' "$1" | grep .
