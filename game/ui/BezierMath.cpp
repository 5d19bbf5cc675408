#include "game/ui/BezierMath.h"

namespace game {

using engine::Vector3;

Vector3 BezierMath::Bezier_2(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    // The point between the points of the two legs, each leg at t: written out rather than with
    // lerps, in this order.
    const float u = 1 - t;
    const Vector3 a = p0 * u + p1 * t;
    const Vector3 b = p1 * u + p2 * t;
    return a * u + b * t;
}

void BezierMath::Bezier_2ref(Vector3& result, Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    result = Bezier_2(p0, p1, p2, t);
}

Vector3 BezierMath::Bezier_3(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float u = 1 - t;
    const Vector3 a = p0 * u + p1 * t;
    const Vector3 b = p1 * u + p2 * t;
    const Vector3 c = p2 * u + p3 * t;
    const Vector3 ab = a * u + b * t;
    const Vector3 bc = b * u + c * t;
    return ab * u + bc * t;
}

void BezierMath::Bezier_3ref(Vector3& result, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3,
                             float t) {
    result = Bezier_3(p0, p1, p2, p3, t);
}

}  // namespace game
