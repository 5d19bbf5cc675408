#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the format and layer checks, the optimised build,
# the sanitizer build, then the browser build in headless chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
bash scripts/check-layers.sh
for preset in release dev; do
  echo "== $preset =="
  bash scripts/build.sh "$preset"
  ctest --preset "$preset" -j "$(nproc)"
done
echo "== web =="
bash scripts/test-web.sh
