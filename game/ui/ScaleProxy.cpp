/*
 * Moves one number up and down between two limits and writes it to all three axes, so an uneven
 * scale becomes even on the first Update. Awake starts the number from the x scale.
 */
#include "game/ui/ScaleProxy.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiSettings.h"

namespace game {

void ScaleProxy::Awake() {
    local = transform()->localScale();
    timer = local.x;
}

void ScaleProxy::Update() {
    const float step = engine::Time::deltaTime() * speed;
    if (isScale) {
        timer += step;
        // Tested after the step, so the scale can pass the limit: 1.19 plus a step of 0.03 shows
        // 1.22 with maxScale 1.2, then turns back.
        if (timer >= maxScale) isScale = false;
    } else {
        timer -= step;
        if (timer <= minScale) isScale = true;
    }
    transform()->SetLocalScale({timer, timer, timer});
}

void ScaleProxy::Load(const engine::Settings& s) {
    engine::ui_settings::CheckKeys(s, {"maxScale", "minScale", "speed"});
    maxScale = s.Float("maxScale", 1);
    minScale = s.Float("minScale", 1);
    speed = s.Float("speed", 1);
    if (minScale > maxScale) s.Fail("minScale", "must not be above maxScale");
}

void ScaleProxy::Save(nlohmann::json& out) const {
    out["maxScale"] = maxScale;
    out["minScale"] = minScale;
    out["speed"] = speed;
}

}  // namespace game
