#pragma once
// Points on quadratic and cubic Bézier curves, for icons and shells that fly in a bow.
#include "engine/core/Vector3.h"

namespace game {

class BezierMath {
public:
    // ((1-t)p0 + t p1)(1-t) + ((1-t)p1 + t p2) t
    static engine::Vector3 Bezier_2(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                    float t);
    static void Bezier_2ref(engine::Vector3& outValue, engine::Vector3 p0, engine::Vector3 p1,
                            engine::Vector3 p2, float t);
    // The same built one level deeper: the quadratic points of (p0, p1, p2) and (p1, p2, p3)
    // blended by t.
    static engine::Vector3 Bezier_3(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                    engine::Vector3 p3, float t);
    static void Bezier_3ref(engine::Vector3& outValue, engine::Vector3 p0, engine::Vector3 p1,
                            engine::Vector3 p2, engine::Vector3 p3, float t);
};

}  // namespace game
