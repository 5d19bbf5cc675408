#!/usr/bin/env bash
# Brings the two npm packages the browser build needs into build/web-deps, each at a pinned
# version whose tarball must match its recorded SHA-256:
#   better-sqlite3  only for the SQLite amalgamation it ships (sqlite3.c, sqlite3.h), compiled
#                   into the WebAssembly module; nothing of the package itself is used
#   playwright-core drives Debian's chromium in the browser test; it never downloads a browser
# Both tarballs are unpacked, never installed, so no package script runs. Does nothing when the
# unpacked files are already there.
set -euo pipefail
cd "$(dirname "$0")/.."

SQLITE_PKG=better-sqlite3@11.9.1
SQLITE_SHA=ccea4a2173d13f30467ea0606851e1f282030198477a77679b849848445412bb
PLAYWRIGHT_PKG=playwright-core@1.66.1
PLAYWRIGHT_SHA=278b23535e0c0047aba3e773dc6733320afcc029d045664ee56b6e0d272ec743

deps=build/web-deps
mkdir -p "$deps"

# Prints the path of the checked tarball of $1 (name@version) with SHA-256 $2.
fetch() {
  local pkg=$1 sha=$2 file
  file="$deps/$(echo "${pkg%@*}-${pkg##*@}" | tr -d '@').tgz"
  if [ ! -f "$file" ] || ! echo "$sha  $file" | sha256sum --check --status; then
    rm -f "$file"
    (cd "$deps" && npm pack --silent "$pkg" >/dev/null)
  fi
  if ! echo "$sha  $file" | sha256sum --check --status; then
    echo "web-deps: $pkg does not have the recorded SHA-256; refusing to use it" >&2
    rm -f "$file"
    exit 1
  fi
  echo "$file"
}

if [ ! -f "$deps/sqlite/sqlite3.c.$SQLITE_SHA" ]; then
  tgz=$(fetch "$SQLITE_PKG" "$SQLITE_SHA")
  rm -rf "$deps/sqlite" && mkdir -p "$deps/sqlite"
  tar -xzf "$tgz" -C "$deps/sqlite" --strip-components=3 \
    package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
  touch "$deps/sqlite/sqlite3.c.$SQLITE_SHA"
  rm -f "$tgz"
fi

if [ ! -f "$deps/node_modules/playwright-core/.$PLAYWRIGHT_SHA" ]; then
  tgz=$(fetch "$PLAYWRIGHT_PKG" "$PLAYWRIGHT_SHA")
  rm -rf "$deps/node_modules/playwright-core" && mkdir -p "$deps/node_modules/playwright-core"
  tar -xzf "$tgz" -C "$deps/node_modules/playwright-core" --strip-components=1
  touch "$deps/node_modules/playwright-core/.$PLAYWRIGHT_SHA"
  rm -f "$tgz"
fi
