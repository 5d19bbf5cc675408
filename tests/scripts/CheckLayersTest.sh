#!/usr/bin/env bash
# scripts/check-layers.sh on small trees of its own, built beside a copy of the real table of
# allowed includes: each wrong-way include must fail the check and be named with its file and
# line; includes that keep to the layers must pass.
set -euo pipefail
src="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME FILE INCLUDE...: a fresh tree holding FILE with the given include lines.
tree() {
    local dir="$work/$1" file="$2"
    shift 2
    rm -rf "$dir"
    mkdir -p "$dir/docs" "$dir/$(dirname "$file")"
    cp "$src/docs/architecture.md" "$dir/docs/"
    : >"$dir/$file"
    for inc in "$@"; do printf '%s\n' "$inc" >>"$dir/$file"; done
}

expect_fail() {
    local name="$1" where="$2"
    local out
    if out=$(bash "$src/scripts/check-layers.sh" "$work/$name" 2>&1); then
        echo "FAIL $name: the check passed"
        failures=$((failures + 1))
    elif ! grep -qF "$where" <<<"$out"; then
        echo "FAIL $name: the report does not name $where:"
        echo "$out"
        failures=$((failures + 1))
    fi
}

expect_pass() {
    local name="$1" out
    if ! out=$(bash "$src/scripts/check-layers.sh" "$work/$name" 2>&1); then
        echo "FAIL $name: the check failed:"
        echo "$out"
        failures=$((failures + 1))
    fi
}

# The ground floor includes no other module, not even the one right above it.
tree core_up engine/core/World.cpp '#include "engine/core/World.h"' '#include "engine/assets/Template.h"'
expect_fail core_up 'engine/core/World.cpp:2'
# Modules on one level do not know each other; the asset layer knows no module above it.
tree ui_graphics engine/ui/UiComponents.cpp '#include "engine/graphics/Camera.h"'
expect_fail ui_graphics 'engine/ui/UiComponents.cpp:1'
tree assets_nav engine/assets/EngineComponents.cpp '#include "engine/nav/NavComponents.h"'
expect_fail assets_nav 'engine/assets/EngineComponents.cpp:1'
# No engine file includes the game, even indented inside a condition.
tree engine_game engine/platform/Ads.h '#if 1' '#  include "game/ads/AdManager.h"' '#endif'
expect_fail engine_game 'engine/platform/Ads.h:2'
# The game never includes the renderer.
tree game_render game/battle/Level.cpp '#include "engine/ui/Image.h"' '#include "engine/render/Window.h"'
expect_fail game_render 'game/battle/Level.cpp:2'
# Engine tests do not include the game.
tree engine_test_game tests/engine/ui/ClickTest.cpp '#include "game/ui/WindowMgr.h"'
expect_fail engine_test_game 'tests/engine/ui/ClickTest.cpp:1'
# A module without a row in the table is reported, not let through.
tree new_module engine/sound/Mixer.cpp '#include "engine/core/Log.h"'
expect_fail new_module 'engine/sound/Mixer.cpp'

# Downward includes, library headers and a module's own files pass.
tree downward engine/anim/UiTweens.cpp '#include <vector>' '#include <nlohmann/json.hpp>' \
    '#include "engine/anim/Tween.h"' '#include "engine/ui/Image.h"' '#include "engine/core/Time.h"'
expect_pass downward
tree game_down game/ui/WindowMgr.cpp '#include "game/core/Send.h"' '#include "engine/ui/Button.h"'
expect_pass game_down
tree app_all app/main.cpp '#include "engine/render/Window.h"' '#include "game/core/GameStart.h"'
expect_pass app_all

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "check-layers: every case behaved"
