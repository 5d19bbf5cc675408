/*
 * Ties registration with Physics to being enabled and handles the settings every shape shares.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"
#include "engine/physics/Physics.h"

namespace engine {

void Collider::OnEnable() {
    Physics::Register(this);
}

void Collider::OnDisable() {
    // Exits for its current trigger pairs are delivered before this returns.
    Physics::Unregister(this);
}

void Collider::Load(const Settings& s) {
    center = s.Vec3("center", Vector3::zero());
    isTrigger = s.Bool("isTrigger", false);
}

void Collider::Save(nlohmann::json& out) const {
    out["center"] = {center.x, center.y, center.z};
    out["isTrigger"] = isTrigger;
}

float Collider::MaxAbs(Vector3 v, int skipAxis) {
    float m = 0;
    // Skipping index 1 of (1, -3, 2) gives 2; -1 skips none.
    for (int i = 0; i < 3; ++i)
        if (i != skipAxis) m = std::max(m, std::fabs(v[i]));
    return m;
}

}  // namespace engine
