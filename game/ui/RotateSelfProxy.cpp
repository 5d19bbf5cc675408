/*
 * Turns the object each frame by axis times speed times frame time, so the rate does not depend on
 * the frame rate.
 */
#include "game/ui/RotateSelfProxy.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiSettings.h"

namespace game {

void RotateSelfProxy::Update() {
    // Direct is not normalised, so its length counts: {0, 0, -2} at Speed 80 asks for 160 degrees
    // a second.
    transform()->Rotate(Direct * (engine::Time::deltaTime() * static_cast<float>(Speed)));
}

void RotateSelfProxy::Load(const engine::Settings& s) {
    engine::ui_settings::CheckKeys(s, {"Speed", "Direct"});
    Speed = s.Int("Speed", 80);
    Direct = s.Vec3("Direct", {0, 0, -1});
}

void RotateSelfProxy::Save(nlohmann::json& out) const {
    out["Speed"] = Speed;
    out["Direct"] = {Direct.x, Direct.y, Direct.z};
}

}  // namespace game
