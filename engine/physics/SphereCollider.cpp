/*
 * Turns a component's centre and radius into a world-space sphere, and loads and saves the radius
 * after the base class has handled its own settings.
 */
#include "engine/physics/SphereCollider.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"

namespace engine {

Shape SphereCollider::ComputeWorldShape() const {
    const Transform* t = transform();
    return Shape::MakeSphere(t->TransformPoint(center), radius * MaxAbs(t->lossyScale()));
}

void SphereCollider::Load(const Settings& s) {
    Collider::Load(s);
    radius = s.Float("radius", 0.5f);
    // Zero is accepted and makes a point.
    if (radius < 0) s.Fail("radius", "must not be negative");
}

void SphereCollider::Save(nlohmann::json& out) const {
    Collider::Save(out);
    out["radius"] = radius;
}

}  // namespace engine
