/*
 * Turns a local centre and full size into a world-space oriented box, and loads and saves the size
 * after the base collider's settings.
 */
#include "engine/physics/BoxCollider.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"

namespace engine {

Shape BoxCollider::ComputeWorldShape() const {
    const Transform* t = transform();
    Quaternion q = t->rotation();
    Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
    // The scaled full size is halved into extents from the centre: 2 under scale 3 gives 3.
    return Shape::MakeBox(t->TransformPoint(center), axes,
                          Vector3::Scale(size, t->lossyScale()) * 0.5f);
}

void BoxCollider::Load(const Settings& s) {
    Collider::Load(s);
    size = s.Vec3("size", Vector3::one());
    if (size.x < 0 || size.y < 0 || size.z < 0) s.Fail("size", "must not be negative");
}

void BoxCollider::Save(nlohmann::json& out) const {
    Collider::Save(out);
    out["size"] = {size.x, size.y, size.z};
}

}  // namespace engine
