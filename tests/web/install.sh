#!/usr/bin/env bash
# Installs the browser tests' drivers (playwright-core, puppeteer-core) into
# tests/web/node_modules exactly as package-lock.json pins them, unless that
# install is already there. No browser is ever downloaded: the tests drive
# the installed /usr/bin/chromium and /usr/bin/firefox-esr.
#   tests/web/install.sh [NPM]
set -euo pipefail
npm=${1:-npm}
cd "$(dirname "$0")"
export PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROME_DOWNLOAD=1 PUPPETEER_SKIP_CHROME_HEADLESS_SHELL_DOWNLOAD=1
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
# npm keeps a copy of the lock file it installed from: the same lock, the
# same packages.
if [ -f node_modules/.package-lock.json ] && node -e '
  const fs = require("fs");
  const want = JSON.parse(fs.readFileSync("package-lock.json")).packages;
  const have = JSON.parse(fs.readFileSync("node_modules/.package-lock.json")).packages;
  for (const [name, entry] of Object.entries(want)) {
    if (name !== "" && (!have[name] || have[name].version !== entry.version)) process.exit(1);
  }' 2>/dev/null; then
    echo "the browser drivers are installed"
    exit 0
fi
"$npm" ci --no-audit --no-fund
for browser in /usr/bin/chromium /usr/bin/firefox-esr; do
    [ -x "$browser" ] || echo "note: $browser is missing (apt-get install -y --no-install-recommends chromium firefox-esr)" >&2
done
