#pragma once
// One collider's solid in world space (a sphere, a capsule or an oriented box) and the exact
// tests the queries and triggers are answered with. Knows nothing of objects or components.
#include "engine/core/Vector3.h"
#include "engine/physics/Aabb.h"

namespace engine {

struct Shape {
    enum class Kind { Sphere, Capsule, Box };

    Kind kind = Kind::Sphere;
    // Sphere: centre a. Capsule: the core segment from a to b. Box: centre a.
    Vector3 a;
    Vector3 b;
    float radius = 0;
    // Box only: unit axes and half extents along them.
    Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 half;

    static Shape MakeSphere(Vector3 centre, float radius);
    static Shape MakeCapsule(Vector3 p, Vector3 q, float radius);
    static Shape MakeBox(Vector3 centre, const Vector3 (&axes)[3], Vector3 halfExtents);

    Aabb Bounds() const;

    // Distance from p to the solid (0 inside it).
    float Distance(Vector3 p) const;
    bool OverlapsSphere(Vector3 centre, float r) const { return Distance(centre) <= r; }

    // First entry of the segment origin + t * dir (dir of unit length), 0 <= t <= maxDistance,
    // into the solid: the distance and the outward surface normal there. A segment that starts
    // inside the solid does not hit it, so a bullet flying through a large trigger still reports
    // what lies beyond it on the next frame instead of the volume it is already in.
    bool Raycast(Vector3 origin, Vector3 dir, float maxDistance, float& distance,
                 Vector3& normal) const;

    // Whether the two solids share a point.
    static bool Overlap(const Shape& s, const Shape& t);
};

}  // namespace engine
