// The exact shape tests against brute force: points marched along segments and sampled over
// solids, with membership decided by plain formulas written here independently of Shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Quaternion.h"
#include "engine/physics/Shape.h"

using engine::Quaternion;
using engine::Shape;
using engine::Vector3;

namespace {

// Random spheres, capsules and boxes are put through Shape's distance, ray and overlap functions,
// and the answers are compared with slow reference results. Rng draws the shapes, points and
// directions from fixed seeds, and ReferenceDistance supplies the independent measure for the
// distance and ray tests. The overlap test samples one solid against the other and leans on
// Shape::Distance, so it is only as good as the distance test that covers it. Cases that sampling
// cannot decide are skipped, and minimum counts at the end keep those skips from emptying a test.
struct Rng {
    std::mt19937 gen;
    explicit Rng(unsigned seed) : gen(seed) {}
    // The generator's sequence is fixed by the seed, but the standard leaves the mapping to a
    // range to the library, so a failing case number may mean another shape elsewhere. Adding or
    // removing a draw also shifts every later case.
    float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); }
    Vector3 Point(float extent) {
        return {Range(-extent, extent), Range(-extent, extent), Range(-extent, extent)};
    }
    Vector3 Direction() {
        for (;;) {
            Vector3 v = Point(1);
            // Points outside the unit ball are drawn again, since the cube's corners would
            // otherwise make diagonal directions more frequent. Points within 0.1 of the centre
            // are dropped because normalizing a tiny vector is inaccurate.
            if (v.sqrMagnitude() > 0.01f && v.sqrMagnitude() <= 1) return v.normalized();
        }
    }
};

Shape RandomShape(Rng& rng, int kind) {
    Vector3 c = rng.Point(2);
    if (kind == 0) return Shape::MakeSphere(c, rng.Range(0.2f, 2));
    if (kind == 1) {
        // This is half the axis, so the ends lie up to 4 apart; near zero the capsule shrinks to a
        // sphere.
        Vector3 h = rng.Direction() * rng.Range(0.0f, 2);
        return Shape::MakeCapsule(c - h, c + h, rng.Range(0.2f, 1.5f));
    }
    Quaternion q = Quaternion::Euler(rng.Range(0, 360), rng.Range(0, 360), rng.Range(0, 360));
    // Rotating the unit axes keeps them perpendicular and of unit length, which the projections in
    // ReferenceDistance depend on.
    Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
    return Shape::MakeBox(c, axes, {rng.Range(0.1f, 2), rng.Range(0.1f, 2), rng.Range(0.1f, 2)});
}

// Distance from p to the solid, computed without Shape's own helpers, in double precision.
float ReferenceDistance(const Shape& s, Vector3 p) {
    switch (s.kind) {
        case Shape::Kind::Sphere:
            // For each kind the result is clamped at zero, so a point inside counts as touching
            // and callers can test for contact with d <= 0.
            return std::max(0.0f, (p - s.a).magnitude() - s.radius);
        case Shape::Kind::Capsule: {
            double ab[3], ap[3], len2 = 0, dot = 0;
            for (int i = 0; i < 3; ++i) {
                ab[i] = double(s.b[i]) - s.a[i];
                ap[i] = double(p[i]) - s.a[i];
                len2 += ab[i] * ab[i];
                dot += ab[i] * ap[i];
            }
            // The point is projected onto the axis and held between the ends. With a = (0, 1, 0),
            // b = (0, 3, 0) and p = (0, 5, 0), dot / len2 is 8 / 4 = 2, clamped to 1, so the
            // distance is taken from b. An axis of no length uses a and avoids dividing by zero.
            double t = len2 > 0 ? std::clamp(dot / len2, 0.0, 1.0) : 0.0, sum = 0;
            for (int i = 0; i < 3; ++i)
                sum += (ap[i] - ab[i] * t) * (ap[i] - ab[i] * t);
            return static_cast<float>(std::max(0.0, std::sqrt(sum) - s.radius));
        }
        case Shape::Kind::Box: {
            double sum = 0;
            // Only the part of each coordinate beyond the half size counts. With half sizes of 1,
            // a point at (3, 0.5, 2) in the box's axes exceeds by 2, 0 and 1, giving sqrt(5).
            for (int i = 0; i < 3; ++i) {
                double v = Vector3::Dot(p - s.a, s.axis[i]);
                double e = std::max(0.0, std::fabs(v) - s.half[i]);
                sum += e * e;
            }
            return static_cast<float>(std::sqrt(sum));
        }
    }
    return INFINITY;
}

const char* KindName(int k) {
    return k == 0 ? "sphere" : (k == 1 ? "capsule" : "box");
}

}  // namespace

TEST(ShapeTest, DistanceMatchesReference) {
    Rng rng(11);
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 0; i < 300; ++i) {
            Shape s = RandomShape(rng, kind);
            Vector3 p = rng.Point(5);
            EXPECT_NEAR(s.Distance(p), ReferenceDistance(s, p), 2e-5f)
                << KindName(kind) << " " << i;
        }
}

TEST(ShapeTest, SegmentEntryMatchesMarching) {
    Rng rng(21);
    int hits[3] = {0, 0, 0};
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 0; i < 400; ++i) {
            Shape s = RandomShape(rng, kind);
            Vector3 origin = rng.Point(6);
            // Aim near the shape about half the time, so there are plenty of hits.
            Vector3 dir = i % 2 ? (s.a + rng.Point(1.5f) - origin).normalized() : rng.Direction();
            // An aim point that falls on the origin gives no direction to test.
            if (dir == Vector3::zero()) continue;
            // Aimed segments mostly reach the shape; the others end anywhere.
            float maxDist =
                i % 2 ? (s.a - origin).magnitude() + rng.Range(-1.5f, 3) : rng.Range(0.5f, 12);
            // For an origin close to the shape the random part can make the length negative, which
            // would turn the marching step backwards.
            if (maxDist < 0.1f) maxDist = 0.1f;
            float t = 0;
            Vector3 n;
            bool hit = s.Raycast(origin, dir, maxDist, t, n);

            if (ReferenceDistance(s, origin) <= 0.0f) {
                EXPECT_FALSE(hit) << "a segment starting inside never hits: " << KindName(kind);
                continue;
            }
            // The march takes a fixed number of steps, so its precision follows the length: 12
            // units give steps of 0.002.
            const int steps = 6000;
            const float step = maxDist / steps;
            // ref becomes the first sample in contact and stays -1 on a miss; closest tells a
            // clear miss from a near one.
            float ref = -1, closest = INFINITY;
            for (int k = 0; k <= steps; ++k) {
                float d = ReferenceDistance(s, origin + dir * (k * step));
                closest = std::min(closest, d);
                if (d <= 0.0f) {
                    ref = k * step;
                    break;
                }
            }
            // Grazing segments are left out: marching cannot tell them apart.
            const float band = 5e-3f;
            // A segment that passes within 0.005 without a sample in contact may still have
            // clipped the shape between two samples.
            if (ref < 0 && closest < band) continue;
            if (ref >= 0 && ref < step) continue;  // already in contact at the start
            ASSERT_EQ(hit, ref >= 0) << KindName(kind) << " case " << i;
            if (!hit) continue;
            ++hits[kind];
            // The true entry lies after the last free sample and no later than ref, so t must fall
            // within one step before ref, plus rounding.
            EXPECT_LE(t, ref + 1e-4f) << KindName(kind) << " case " << i;
            EXPECT_GE(t, ref - step - 1e-3f) << KindName(kind) << " case " << i;
            Vector3 p = origin + dir * t;
            // Stepping 0.01 along the normal should end about 0.01 from the shape. An inward
            // normal would give a distance of 0, which is outside the tolerance of 0.007.
            EXPECT_NEAR(ReferenceDistance(s, p + n * 1e-2f), 1e-2f, 2e-3f + band)
                << "the normal points out of the surface: " << KindName(kind);
            EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
            EXPECT_LE(Vector3::Dot(n, dir), 1e-4f) << "the normal faces the incoming segment";
        }
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_GT(hits[kind], 80) << KindName(kind);
}

TEST(ShapeTest, RaycastEdgeCases) {
    Shape sphere = Shape::MakeSphere({0, 0, 5}, 1);
    float t;
    Vector3 n;
    ASSERT_TRUE(sphere.Raycast({0, 0, 0}, {0, 0, 1}, 10, t, n));
    EXPECT_FLOAT_EQ(t, 4);
    EXPECT_EQ(n, Vector3(0, 0, -1));
    // The length limit is inclusive.
    EXPECT_TRUE(sphere.Raycast({0, 0, 0}, {0, 0, 1}, 4, t, n)) << "reaching exactly the surface";
    EXPECT_FALSE(sphere.Raycast({0, 0, 0}, {0, 0, 1}, 3.99f, t, n));
    EXPECT_FALSE(sphere.Raycast({0, 0, 0}, {0, 0, -1}, 10, t, n)) << "behind the origin";
    // A NaN length must be a miss, although comparisons with NaN are false whichever way they are
    // written.
    EXPECT_FALSE(sphere.Raycast({0, 0, 0}, {0, 0, 1}, NAN, t, n));

    // Along a capsule's axis: the end sphere is the way in.
    Shape capsule = Shape::MakeCapsule({0, 1, 0}, {0, 3, 0}, 0.5f);
    // The upper end sphere tops out at y = 3.5, and 10 - 3.5 = 6.5.
    ASSERT_TRUE(capsule.Raycast({0, 10, 0}, {0, -1, 0}, 20, t, n));
    EXPECT_FLOAT_EQ(t, 6.5f);
    EXPECT_EQ(n, Vector3(0, 1, 0));
    // From the side the cylinder wall is met at x = -0.5, 4.5 from the start.
    ASSERT_TRUE(capsule.Raycast({-5, 2, 0}, {1, 0, 0}, 20, t, n));
    EXPECT_FLOAT_EQ(t, 4.5f);
    EXPECT_EQ(n, Vector3(-1, 0, 0));

    // A segment parallel to a box face, outside that slab, never enters.
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Shape box = Shape::MakeBox({0, 0, 0}, axes, {1, 1, 1});
    // The direction has no y part here, so the distance to the y faces cannot be found by
    // division; the start at y = 1.5 alone rules the hit out.
    EXPECT_FALSE(box.Raycast({-5, 1.5f, 0}, {1, 0, 0}, 20, t, n));
    ASSERT_TRUE(box.Raycast({-5, 0.5f, 0}, {1, 0, 0}, 20, t, n));
    EXPECT_FLOAT_EQ(t, 4);
    EXPECT_EQ(n, Vector3(-1, 0, 0));
}

// Solid against solid: sampling one solid's core (capsules) or its surface and interior (boxes)
// against the other's verified distance gives an answer from above; cases too close to contact
// for the sampling to decide are skipped.
TEST(ShapeTest, SolidOverlapsMatchSampling) {
    Rng rng(31);
    int decided = 0, overlapping = 0;
    // Starting kb at ka covers each pairing once, six in all and 900 cases; the swapped order is
    // checked by the symmetry test inside.
    for (int ka = 0; ka < 3; ++ka)
        for (int kb = ka; kb < 3; ++kb)
            for (int i = 0; i < 150; ++i) {
                Shape s = RandomShape(rng, ka), t = RandomShape(rng, kb);
                Vector3 offset = rng.Point(2.5f);
                // Both points have to move together, or a capsule would be stretched instead of
                // shifted.
                t.a += offset;
                t.b += offset;
                bool got = Shape::Overlap(s, t);
                EXPECT_EQ(got, Shape::Overlap(t, s)) << "symmetric";

                float minGap = INFINITY, spacing = 0;
                if (s.kind != Shape::Kind::Box) {
                    const int n = 500;
                    for (int k = 0; k <= n; ++k) {
                        // Walking from a to b covers a capsule's core. The same walk serves
                        // spheres, which needs their a and b to coincide.
                        Vector3 p = Vector3::LerpUnclamped(s.a, s.b, static_cast<float>(k) / n);
                        minGap = std::min(minGap, t.Distance(p) - s.radius);
                    }
                    spacing = (s.b - s.a).magnitude() / n;
                } else {
                    // Sample the box on a lattice through its volume.
                    const int n = 24;
                    float longest = std::max({s.half.x, s.half.y, s.half.z});
                    // A lattice cell's diagonal is at most sqrt(3), about 1.73, times its longest
                    // edge, so 1.8 is an upper bound. A half size of 2 gives 4 / 24 * 1.8 = 0.3.
                    spacing = 2 * longest / n * 1.8f;
                    for (int x = 0; x <= n; ++x)
                        for (int y = 0; y <= n; ++y)
                            for (int z = 0; z <= n; ++z) {
                                Vector3 p = s.a;
                                int idx[3] = {x, y, z};
                                // Indices 0, 12 and 24 map to -1, 0 and 1 times the half size, so
                                // faces and corners are sampled too.
                                for (int a = 0; a < 3; ++a)
                                    p += s.axis[a] * (s.half[a] * (2.0f * idx[a] / n - 1));
                                minGap = std::min(minGap, t.Distance(p));
                            }
                }
                // A sample in contact proves the overlap, because it is a real point of one solid
                // that reaches the other.
                if (minGap <= 0.0f) {
                    EXPECT_TRUE(got) << KindName(ka) << "/" << KindName(kb) << " case " << i;
                    ++decided;
                    ++overlapping;
                } else if (minGap > spacing + 2e-3f) {
                    // Distance changes by no more than the sample point moves, so a gap wider than
                    // the spacing cannot hide a contact between samples. Gaps in between stay
                    // undecided.
                    EXPECT_FALSE(got) << KindName(ka) << "/" << KindName(kb) << " case " << i
                                      << " gap " << minGap;
                    ++decided;
                }
            }
    // These floors show that enough of the 900 cases were decided, and that overlaps were well
    // represented among them.
    EXPECT_GT(decided, 700);
    EXPECT_GT(overlapping, 200);
}

// Two solids of one kind placed exactly touching (to float precision): whichever is asked
// first, the answer is the same, so a trigger pair never flickers with the order the broad
// phase happens to hand them out in.
TEST(ShapeTest, ExactlyTouchingSolidsOfOneKindAreJudgedTheSameEitherWay) {
    Rng rng(47);
    int asymmetric = 0;
    for (int i = 0; i < 4000; ++i) {
        float ra = rng.Range(0.1f, 3), rb = rng.Range(0.1f, 3);
        Vector3 c = rng.Point(50), d = rng.Direction();
        Shape s = Shape::MakeSphere(c, ra), t = Shape::MakeSphere(c + d * (ra + rb), rb);
        asymmetric += Shape::Overlap(s, t) != Shape::Overlap(t, s);
        Vector3 axis = rng.Direction() * rng.Range(0.5f, 2);
        Shape p = Shape::MakeCapsule(c - axis, c + axis, ra);
        Vector3 e = c + d * (ra + rb);
        Shape q = Shape::MakeCapsule(e - axis, e + axis, rb);
        asymmetric += Shape::Overlap(p, q) != Shape::Overlap(q, p);
    }
    EXPECT_EQ(asymmetric, 0);
}
