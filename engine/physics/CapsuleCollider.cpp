/*
 * Builds a world-space capsule as a segment between two cap centres plus a radius, and loads and
 * saves its dimensions after the base settings.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"

namespace engine {

Shape CapsuleCollider::ComputeWorldShape() const {
    const Transform* t = transform();
    // Code can set the public field without Load's range check, so an out-of-range direction falls
    // back to y.
    int axis = direction >= 0 && direction <= 2 ? direction : 1;
    Vector3 scale = t->lossyScale();
    Vector3 local = axis == 0 ? Vector3::right() : (axis == 1 ? Vector3::up() : Vector3::forward());
    Vector3 along = t->rotation() * local;
    float r = std::fabs(radius) * MaxAbs(scale, axis);
    float h = std::fabs(height) * std::fabs(scale[axis]);
    // Height includes both caps: 2 with radius 0.5 leaves 0.5 each side of the centre; 0.6 would
    // give -0.2, clamped to 0, a ball.
    float half = std::max(0.0f, 0.5f * h - r);
    Vector3 c = t->TransformPoint(center);
    return Shape::MakeCapsule(c - along * half, c + along * half, r);
}

void CapsuleCollider::Load(const Settings& s) {
    Collider::Load(s);
    radius = s.Float("radius", 0.5f);
    height = s.Float("height", 2.0f);
    direction = s.Int("direction", 1);
    if (radius < 0) s.Fail("radius", "must not be negative");
    if (height < 0) s.Fail("height", "must not be negative");
    if (direction < 0 || direction > 2) s.Fail("direction", "must be 0 (x), 1 (y) or 2 (z)");
}

void CapsuleCollider::Save(nlohmann::json& out) const {
    Collider::Save(out);
    out["radius"] = radius;
    out["height"] = height;
    out["direction"] = direction;
}

}  // namespace engine
