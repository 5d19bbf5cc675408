/*
 * Evaluates Bézier points by repeated blending. At t = 0.5 the quadratic weighs its points 1/4,
 * 1/2, 1/4 and the cubic 1/8, 3/8, 3/8, 1/8. t is not clamped, so values outside 0 to 1 run past
 * the end points.
 */
#include "game/ui/BezierMath.h"

namespace game {

using engine::Vector3;

Vector3 BezierMath::Bezier_2(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    const float u = 1.0f - t;
    return (p0 * u + p1 * t) * u + (p1 * u + p2 * t) * t;
}

void BezierMath::Bezier_2ref(Vector3& outValue, Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    outValue = Bezier_2(p0, p1, p2, t);
}

Vector3 BezierMath::Bezier_3(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float u = 1.0f - t;
    return Bezier_2(p0, p1, p2, t) * u + Bezier_2(p1, p2, p3, t) * t;
}

void BezierMath::Bezier_3ref(Vector3& outValue, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3,
                             float t) {
    outValue = Bezier_3(p0, p1, p2, p3, t);
}

}  // namespace game
