#!/usr/bin/env bash
# Installs the Debian packages Floorfall builds and runs with, when any is missing.
# Safe to run again: with everything present it only asks dpkg.
set -euo pipefail

PACKAGES=(
  g++ cmake make pkg-config
  libsqlite3-dev nlohmann-json3-dev libsdl2-dev libstb-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 fonts-wqy-microhei
  libgtest-dev libbenchmark-dev libbullet-dev librecast-dev
  xvfb xauth clang-format
  python3
  emscripten chromium
)

missing=()
# npm packs the browser build's two npm packages; a Node.js that brings its own npm needs none.
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
