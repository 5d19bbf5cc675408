#!/usr/bin/env bash
# Builds the browser version and runs its test in Debian's headless chromium: the page as a phone
# shows it, a tap, a save kept across reloads, and no console error. Writes the screenshot it took
# to build/web/page.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh
# playwright-core must never fetch a browser of its own; it drives Debian's chromium.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
timeout 600 node tests/web/browser_test.mjs build/web/site build/web/page.png
