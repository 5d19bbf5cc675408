#pragma once
// A ball around the centre. Template setting: "radius" (default 0.5, not negative). Under an
// uneven scale the radius grows by the largest scale component.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    Shape ComputeWorldShape() const override;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;
};

}  // namespace engine
