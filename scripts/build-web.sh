#!/usr/bin/env bash
# Builds the browser version into build/web/site (floorfall.html, .js, .wasm and the packed
# resources in .data), ready for any static file server. Incremental when run again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/web-deps.sh
# Debian's Emscripten finds its JavaScript modules (acorn and friends) there.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "${FLOORFALL_JOBS:-$(nproc)}"
