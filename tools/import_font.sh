#!/usr/bin/env bash
# Makes the font's source data/font_1.txt again from Terminus Font, the 8 x 16
# console font that Debian ships in console-setup-linux (SIL Open Font
# License 1.1), and puts the licence beside it as data/font_1.LICENSE.
# Run it only to start the font afresh: it overwrites hand edits of the
# source. The build itself needs no font package; it builds font_1.dat from
# the source.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages console-setup-linux "${BUILD_PACKAGES[@]}"

FONT=/usr/share/consolefonts/Uni2-Terminus16.psf.gz
NOTICES=/usr/share/doc/console-setup-linux/copyright.fonts.gz

cmake --preset release >/dev/null
cmake --build --preset release --target arena-data
TOOL=build/release/tools/arena-data

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gzip -dc "$FONT" >"$work/font.psf"

"$TOOL" font --import "$work/font.psf" data/font_1.txt \
  --note "" \
  --note "Glyphs converted from Terminus Font (Uni2-Terminus16), copyright (c) 2010" \
  --note "Dimitar Toshkov Zhekov, under the SIL Open Font License 1.1: see" \
  --note "font_1.LICENSE beside this file. Made by tools/import_font.sh."

# The font's own notice and licence, as Debian's package gives them.
gzip -dc "$NOTICES" | awk '
  /^Terminus Font is licensed/ { copying = 1 }
  copying { print }
  copying && /^OTHER DEALINGS IN THE FONT SOFTWARE\./ { exit }
' >data/font_1.LICENSE
[ -s data/font_1.LICENSE ] || { echo "the Terminus licence was not found in $NOTICES" >&2; exit 1; }
echo "Wrote data/font_1.txt and data/font_1.LICENSE"
