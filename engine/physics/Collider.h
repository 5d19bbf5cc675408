#pragma once
// The base of the solids objects carry for queries and triggers. While it is enabled on an active
// object it is part of the physics world, placed every frame from its transform; a trigger reports
// every other collider that comes to overlap it and leaves it.
//
// Template settings: "center" [x, y, z] in the object's local space (default [0, 0, 0]),
// "isTrigger" (default false), plus those of each shape.
#include "engine/core/Component.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/Shape.h"

namespace engine {

class Collider : public Component {
public:
    Vector3 center;
    bool isTrigger = false;

    // The world-space solid as of the last placement (every Physics stage, and on enabling).
    const Shape& worldShape() const { return shape_; }
    Aabb bounds() const { return shape_.Bounds(); }
    // The solid for the transform's current placement, computed now.
    virtual Shape ComputeWorldShape() const = 0;

    void OnEnable() final;
    void OnDisable() final;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

protected:
    // The larger of the scale's components in the given axes: round solids stay round under an
    // uneven scale, covering the scaled extent.
    static float MaxAbs(Vector3 v, int skipAxis = -1);

private:
    friend class Physics;
    Shape shape_;
    int handle_ = -1;  // place in the physics world while registered
    int slot_ = -1;    // place in the list of registered colliders
};

}  // namespace engine
