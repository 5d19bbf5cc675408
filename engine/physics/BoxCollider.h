#pragma once
// A box along the object's local axes. Template setting: "size" [x, y, z], the full extent
// (default [1, 1, 1], no negative component).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();

    Shape ComputeWorldShape() const override;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;
};

}  // namespace engine
