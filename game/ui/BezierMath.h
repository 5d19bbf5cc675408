#pragma once
// Points on Bezier curves: quadratic (one control point) and cubic (two). The `ref` forms write
// the point into `result` instead of returning it.
#include "engine/core/Vector3.h"

namespace game {

class BezierMath {
public:
    static engine::Vector3 Bezier_2(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                    float t);
    static void Bezier_2ref(engine::Vector3& result, engine::Vector3 p0, engine::Vector3 p1,
                            engine::Vector3 p2, float t);
    static engine::Vector3 Bezier_3(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                    engine::Vector3 p3, float t);
    static void Bezier_3ref(engine::Vector3& result, engine::Vector3 p0, engine::Vector3 p1,
                            engine::Vector3 p2, engine::Vector3 p3, float t);
};

}  // namespace game
