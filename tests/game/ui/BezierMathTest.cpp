// Points on the quadratic and cubic curves, in both forms.
#include <gtest/gtest.h>

#include "game/ui/BezierMath.h"

using engine::Vector3;
using game::BezierMath;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(BezierMath, PointsOnTheCurvesAndTheirOutputForms) {
    const Vector3 p0(0, 0, 0), p1(2, 10, 0), p2(4, 0, 8), p3(6, 6, 6);
    struct Case {
        float t;
        Vector3 quadratic, cubic;
    };
    // B2 = (1-t)^2 p0 + 2t(1-t) p1 + t^2 p2; B3 the same with 1 3 3 1. Past the ends the curve
    // runs on.
    for (Case c : {Case{0, p0, p0}, Case{1, p2, p3}, Case{0.5f, {2, 5, 2}, {3, 4.5f, 3.75f}},
                   Case{0.25f, {1, 3.75f, 0.5f}, {1.5f, 4.3125f, 1.21875f}},
                   Case{1.1f, {4.4f, -2.2f, 9.68f}, {6.6f, 8.316f, 5.082f}}}) {
        SCOPED_TRACE(c.t);
        ExpectNear(BezierMath::Bezier_2(p0, p1, p2, c.t), c.quadratic);
        ExpectNear(BezierMath::Bezier_3(p0, p1, p2, p3, c.t), c.cubic);
        Vector3 out(-1, -1, -1);
        BezierMath::Bezier_2ref(out, p0, p1, p2, c.t);
        ExpectNear(out, c.quadratic);
        BezierMath::Bezier_3ref(out, p0, p1, p2, p3, c.t);
        ExpectNear(out, c.cubic);
    }
}

}  // namespace
