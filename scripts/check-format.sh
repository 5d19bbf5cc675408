#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.h' '*.cpp' 2>/dev/null || find engine game app tests bench -name '*.h' -o -name '*.cpp')
[ -z "$files" ] && exit 0
# shellcheck disable=SC2086
if ! clang-format --dry-run --Werror $files; then
  echo "Formatting differs; run: clang-format -i \$(git ls-files '*.h' '*.cpp')" >&2
  exit 1
fi
