#pragma once
// An axis-aligned box: what the broad phase sorts and culls by before any exact shape test.
#include <algorithm>

#include "engine/core/Vector3.h"

namespace engine {

struct Aabb {
    Vector3 min;
    Vector3 max;

    static Aabb Around(Vector3 c, Vector3 half) { return {c - half, c + half}; }
    static Aabb Union(const Aabb& a, const Aabb& b) {
        return {Vector3::Min(a.min, b.min), Vector3::Max(a.max, b.max)};
    }

    Aabb Expanded(float margin) const {
        Vector3 m{margin, margin, margin};
        return {min - m, max + m};
    }
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    bool Contains(const Aabb& o) const {
        return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x &&
               o.max.y <= max.y && o.max.z <= max.z;
    }
    // Half the surface area: the cost the tree minimises when it picks where a box goes.
    float HalfArea() const {
        Vector3 d = max - min;
        return d.x * d.y + d.y * d.z + d.z * d.x;
    }
    // Whether the segment origin + t * dir, t in [0, maxT], touches the box. invDir holds 1/dir
    // per axis (infinite for a zero component), precomputed once per query.
    bool HitBySegment(Vector3 origin, Vector3 invDir, float maxT) const {
        float t0 = 0.0f, t1 = maxT;
        return ClipSegment(origin, invDir, t0, t1);
    }
    // Narrows [t0, t1] to the part of the segment inside the box; false when nothing is left.
    bool ClipSegment(Vector3 origin, Vector3 invDir, float& t0, float& t1) const {
        for (int i = 0; i < 3; ++i) {
            float o = origin[i], inv = invDir[i];
            float lo = min[i], hi = max[i];
            if (inv == INFINITY || inv == -INFINITY) {
                // Parallel to this slab: inside it or never.
                if (o < lo || o > hi) return false;
                continue;
            }
            float ta = (lo - o) * inv, tb = (hi - o) * inv;
            if (ta > tb) std::swap(ta, tb);
            t0 = ta > t0 ? ta : t0;
            t1 = tb < t1 ? tb : t1;
            if (t0 > t1) return false;
        }
        return true;
    }
};

}  // namespace engine
