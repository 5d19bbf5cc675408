#!/usr/bin/env bash
# Renders the dialogs' gallery, docs/dialogs/<name>.png at 540 x 960, with the release build:
# each window over the same short autoplayed game (seed 2, 15 s, a fresh save), opened for the
# run's last 1.5 s with --open, so that every picture shows the game in the same state. A window
# whose template is not in resources/ui yet is listed as missing and not drawn.
#
#   bash scripts/make_gallery.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
exe="${1:-build/release}/floorfall"
out=docs/dialogs
[ -x "$exe" ] || { echo "make_gallery: no $exe; build the release preset first" >&2; exit 1; }
mkdir -p "$out"

# picture | window to open ("-": the main screen alone) | further flags
shots=(
  "main-screen|-|"
  "task|TaskWindow|"
  "rate|RateWindow|"
  "game-over|GameOverWindow|"
  "upgrade|UpgradeWindow|"
  "zombies|SpecialZombieWindow|"
  "new-zombie|NewZombieWindow|"
  "boost|BoostWindow|"
  "offline|OfflineWindow|"
  "information|InformationWindow|"
  "tip-button|-|--frames 5500 --player idle"
)

saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT
missing=()
for shot in "${shots[@]}"; do
  IFS='|' read -r name window flags <<<"$shot"
  args=(--screenshot "$out/$name.png" --screen 540x960 --autoplay --frames 900 --seed 2
        --save-dir "$saves/$name")
  if [ "$window" != "-" ]; then
    if [ ! -f "resources/ui/Win_$window.json" ]; then
      missing+=("$window")
      continue
    fi
    args+=(--open "$window")
  fi
  # shellcheck disable=SC2206  # the further flags are words
  args+=($flags)
  if ! "$exe" "${args[@]}" >"$saves/$name.log" 2>&1; then
    echo "make_gallery: $name failed:" >&2
    tail -5 "$saves/$name.log" >&2
    exit 1
  fi
  echo "$out/$name.png"
done
if [ ${#missing[@]} -gt 0 ]; then echo "missing: ${missing[*]}"; fi
