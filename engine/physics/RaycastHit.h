#pragma once
// What a segment test reports about one collider it met.
#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;

    // The transform of the collider's object; nullptr for an empty hit.
    Transform* transform() const;
};

}  // namespace engine
