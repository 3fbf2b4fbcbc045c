#!/usr/bin/env bash
# The README's one command that builds the example plug-in for the browser,
# run as a reader types it in the project's folder (here a folder holding
# the project's bot/ and examples/), then the module it made checked as the
# game's own web plug-ins are: bot_move and nothing else.
#   example_command.sh SOURCE_DIR NODE
set -euo pipefail
source_dir=$1
node=$2
work=$(mktemp -d /tmp/arena-web-example-XXXXXX)
trap 'rm -rf "$work"' EXIT
ln -s "$source_dir/bot" "$source_dir/examples" "$work/"
command=$("$source_dir/tests/install/readme_commands.sh" "$source_dir/README.md" '**In the browser**')
echo "$command"
(cd "$work" && env -u NODE_PATH bash -euo pipefail -c "$command")
"$node" "$source_dir/tests/web/check_exports.mjs" "$work/minimal_bot.wasm"
