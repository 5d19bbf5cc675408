#pragma once
// A cylinder with round ends along one local axis. Template settings: "radius" (default 0.5),
// "height" end to end (default 2; below twice the radius the capsule is a ball), "direction" the
// axis 0 = x, 1 = y, 2 = z (default 1).
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Shape ComputeWorldShape() const override;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;
};

}  // namespace engine
