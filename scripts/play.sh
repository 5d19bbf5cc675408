#!/usr/bin/env bash
# Sets up, builds and starts Floorfall. Extra arguments go to the game (see README).
# Only the game itself is built here; scripts/build.sh builds the tests and benchmarks too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target floorfall -j "$(nproc)"
exec build/release/floorfall "$@"
