/*
 * Builds spheres, capsules and oriented boxes as one plain value and answers geometric questions
 * about it: its bounds, its distance to a point, where a ray enters it and whether two of them
 * overlap. Each query switches on the kind and leaves the arithmetic to the helpers. Point, ray
 * and segment tests against a box first move into the box's own frame, where it is centred on the
 * origin with faces at plus and minus `half`; this needs axes of unit length, perpendicular to
 * each other. Nothing is kept between calls.
 */
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // Both ends in one place: returning here avoids dividing by zero, and a capsule of no length
    // behaves as a sphere.
    if (len2 <= 0.0f) return a;
    // Clamping keeps the answer on the segment: from (0,0,0) to (4,0,0), the point (6,1,0) gives
    // 24 / 16 = 1.5, cut to 1, the far end.
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance between segments p1-q1 and p2-q2 (closest points by clamped parameters).
float SqrSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    constexpr float eps = 1e-12f;
    // A segment shorter than the epsilon is treated as a point, so neither division by `a` nor by
    // `e` below meets a zero.
    if (a <= eps && e <= eps) return r.sqrMagnitude();
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // `denom` shrinks to zero as the segments become parallel, hence a limit relative to
            // their lengths. Any s serves for parallel lines, so 0 is taken and the steps below
            // settle t and, if needed, s.
            s = denom > eps * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // The best t for this s on the second segment's whole line. If it falls past an end, t
            // is fixed to that end and s is solved again for it, since the earlier s belonged to
            // the unclamped t.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).sqrMagnitude();
}

Vector3 ToBoxLocal(const Shape& box, Vector3 p) {
    Vector3 d = p - box.a;
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]),
            Vector3::Dot(d, box.axis[2])};
}

// Squared distance from a point in the box's frame to the box, 0 inside or on a face. With half
// (1,1,1), the point (3,0,-2) is 2 outside on x and 1 on z, giving 4 + 1 = 5.
float SqrOutside(Vector3 local, Vector3 half) {
    float s = 0;
    for (int i = 0; i < 3; ++i) {
        float v = local[i], h = half[i];
        float e = v < -h ? v + h : (v > h ? v - h : 0.0f);
        s += e * e;
    }
    return s;
}

// Squared distance from the local segment p + t * d, t in [0, 1], to the box [-half, half].
// The distance is a sum of per-axis quadratics that change form only where a coordinate crosses
// a face plane, so minimising each piece exactly between those crossings gives the exact answer.
float SqrSegmentBoxLocal(Vector3 p, Vector3 d, Vector3 half) {
    // Room for the worst case: the two ends plus two face crossings on each of three axes.
    float cuts[8];
    int n = 0;
    cuts[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) continue;
        for (float bound : {-half[i], half[i]}) {
            float t = (bound - p[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[n++] = t;
        }
    }
    cuts[n++] = 1.0f;
    std::sort(cuts, cuts + n);
    float best = kInf;
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = cuts[k], t1 = cuts[k + 1];
        // No coordinate crosses a face between neighbouring cuts, so the midpoint tells for the
        // whole piece which side of each face pair it is on. NAN marks an axis within its faces,
        // which adds nothing to the distance.
        float mid = 0.5f * (t0 + t1);
        float A = 0, B = 0;
        for (int i = 0; i < 3; ++i) {
            float v = p[i] + d[i] * mid;
            float bound = v < -half[i] ? -half[i] : (v > half[i] ? half[i] : NAN);
            if (std::isnan(bound)) continue;
            float e = p[i] - bound;
            A += d[i] * d[i];
            B += e * d[i];
        }
        // The piece's distance is a sum of (e + t * d[i]) squared, least at t = -B / A. A is zero
        // when the distance does not change along the piece, and then its start will do. For p
        // (-3,2,0), d (6,0,0) and half (1,1,1), the first piece [0, 1/3] has A = 36 and B = -12,
        // so t = 1/3 and the squared distance is 1.
        float t = A > 0.0f ? std::clamp(-B / A, t0, t1) : t0;
        best = std::min(best, SqrOutside(p + d * t, half));
        if (best == 0.0f) break;
    }
    return best;
}

// Separating-axis test of two oriented boxes: the 3 + 3 face normals and the 9 edge crossings.
bool BoxesOverlap(const Shape& A, const Shape& B) {
    float R[3][3], AbsR[3][3];
    // Parallel edges make a cross product vanish; the epsilon keeps that axis from passing as
    // a false separation.
    constexpr float eps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // B's axes written in A's frame; with the centre offset `t` in that frame too, the
            // tests below need no world coordinates.
            R[i][j] = Vector3::Dot(A.axis[i], B.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + eps;
        }
    Vector3 tw = B.a - A.a;
    float t[3] = {Vector3::Dot(tw, A.axis[0]), Vector3::Dot(tw, A.axis[1]),
                  Vector3::Dot(tw, A.axis[2])};
    float a[3] = {A.half.x, A.half.y, A.half.z}, b[3] = {B.half.x, B.half.y, B.half.z};
    for (int i = 0; i < 3; ++i) {
        float ra = a[i], rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        // Each box reaches ra or rb from its centre along the axis; a gap exists only if the
        // centres are further apart than both together. Equality is not a gap, so touching boxes
        // overlap.
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j], rb = b[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is A's edge i crossed with B's edge j. It is perpendicular to both edges,
            // so each box's reach has only two terms. It is not normalized: both sides of the
            // comparison scale by the same length.
            float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

// Entry distance of a ray from outside into a sphere, or infinity.
float RaySphereEntry(Vector3 o, Vector3 d, Vector3 c, float r) {
    // Solves t * t + 2 * b * t + cc = 0, which holds only for a unit `d`. From 5 away, heading
    // straight at a sphere of radius 1: b = -5, cc = 24, disc = 1, so the entry is at 5 - 1 = 4.
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d);
    float cc = m.sqrMagnitude() - r * r;
    // Starting outside and heading away from the centre, both crossings lie behind the start.
    if (b > 0.0f) return kInf;
    float disc = b * b - cc;
    if (disc < 0.0f) return kInf;
    return std::max(0.0f, -b - std::sqrt(disc));
}

}  // namespace

Shape Shape::MakeSphere(Vector3 centre, float r) {
    Shape s;
    s.kind = Kind::Sphere;
    // `b` repeats the centre because Before compares both points whatever the kind.
    s.a = s.b = centre;
    s.radius = std::fabs(r);
    return s;
}

Shape Shape::MakeCapsule(Vector3 p, Vector3 q, float r) {
    Shape s;
    s.kind = Kind::Capsule;
    s.a = p;
    s.b = q;
    s.radius = std::fabs(r);
    return s;
}

// The axes are stored as given, without normalizing. The extents are made positive because the
// tests take -half as the lower face and half as the upper.
Shape Shape::MakeBox(Vector3 centre, const Vector3 (&axes)[3], Vector3 halfExtents) {
    Shape s;
    s.kind = Kind::Box;
    s.a = s.b = centre;
    for (int i = 0; i < 3; ++i)
        s.axis[i] = axes[i];
    s.half = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    return s;
}

Aabb Shape::Bounds() const {
    switch (kind) {
        case Kind::Sphere:
            return Aabb::Around(a, {radius, radius, radius});
        case Kind::Capsule: {
            Vector3 r{radius, radius, radius};
            return {Vector3::Min(a, b) - r, Vector3::Max(a, b) + r};
        }
        case Kind::Box: {
            Vector3 e;
            // Each half edge adds its absolute reach along every world axis. A box with half
            // extents of 1, turned 45 degrees about z, reaches about 0.71 + 0.71 = 1.41 along x.
            for (int i = 0; i < 3; ++i) {
                Vector3 ax = axis[i] * half[i];
                e += Vector3{std::fabs(ax.x), std::fabs(ax.y), std::fabs(ax.z)};
            }
            return Aabb::Around(a, e);
        }
    }
    return {};
}

float Shape::Distance(Vector3 p) const {
    switch (kind) {
        case Kind::Sphere:
            return std::max(0.0f, (p - a).magnitude() - radius);
        case Kind::Capsule:
            return std::max(0.0f, (p - ClosestOnSegment(p, a, b)).magnitude() - radius);
        case Kind::Box:
            return std::sqrt(SqrOutside(ToBoxLocal(*this, p), half));
    }
    return kInf;
}

// `d` must be of unit length, so that t is a distance. `distance` and `normal` are written only
// when true is returned, and a start inside or on the surface returns false.
bool Shape::Raycast(Vector3 o, Vector3 d, float maxDistance, float& distance,
                    Vector3& normal) const {
    // Written as a negation so that a NaN limit is refused along with a negative one.
    if (!(maxDistance >= 0.0f)) return false;
    switch (kind) {
        case Kind::Sphere: {
            Vector3 m = o - a;
            if (m.sqrMagnitude() <= radius * radius) return false;
            float t = RaySphereEntry(o, d, a, radius);
            if (t > maxDistance) return false;
            distance = t;
            normal = (o + d * t - a).normalized();
            // With a zero radius the hit point is the centre and offers no direction, so the
            // normal faces back along the ray.
            if (normal == Vector3::zero()) normal = -d;
            return true;
        }
        case Kind::Capsule: {
            if (Distance(o) <= 0.0f) return false;
            float best = std::min(RaySphereEntry(o, d, a, radius), RaySphereEntry(o, d, b, radius));
            // The side of the cylinder between the two end spheres; the end spheres already
            // cover every way in through the caps.
            Vector3 ba = b - a, oa = o - a;
            float baba = ba.sqrMagnitude(), bard = Vector3::Dot(ba, d);
            // Falls to zero as the ray lines up with the capsule's axis. It then cannot come in
            // through the side, and dividing by it would be unstable.
            float A = baba - bard * bard;
            if (baba > 0.0f && A > 1e-7f * baba) {
                float baoa = Vector3::Dot(ba, oa), rdoa = Vector3::Dot(d, oa);
                // The side is A * t * t + 2 * B * t + C = 0, with everything scaled by baba to
                // avoid a square root. For a capsule from (0,0,0) to (0,4,0) of radius 1 and a ray
                // from (-5,2,0) along +x: A = 16, B = -80, C = 384, h = 256, so t = 4.
                float B = baba * rdoa - baoa * bard;
                float C = baba * oa.sqrMagnitude() - baoa * baoa - radius * radius * baba;
                float h = B * B - A * C;
                if (h >= 0.0f) {
                    float t = (-B - std::sqrt(h)) / A;
                    // Position along the axis, also scaled by baba: 0 is at `a` and baba at `b`.
                    // Outside that range the root lies on the endless cylinder, beyond the
                    // capsule's side.
                    float y = baoa + t * bard;
                    if (t >= 0.0f && y >= 0.0f && y <= baba) best = std::min(best, t);
                }
            }
            if (best > maxDistance) return false;
            distance = best;
            Vector3 p = o + d * best;
            // The nearest point of the axis serves both parts: it is an end point for a cap and an
            // inner point for the side.
            normal = (p - ClosestOnSegment(p, a, b)).normalized();
            if (normal == Vector3::zero()) normal = -d;
            return true;
        }
        case Kind::Box: {
            Vector3 lo = ToBoxLocal(*this, o);
            Vector3 ld{Vector3::Dot(d, axis[0]), Vector3::Dot(d, axis[1]),
                       Vector3::Dot(d, axis[2])};
            if (SqrOutside(lo, half) <= 0.0f) return false;
            // The ray is inside the box while it is between all three face pairs, that is from the
            // latest entry to the earliest exit.
            float tEnter = -kInf, tExit = kInf;
            int enterAxis = -1;
            for (int i = 0; i < 3; ++i) {
                float h = half[i];
                // Parallel to this pair of faces: it stays between them or never gets there, and
                // the division below would fail.
                if (ld[i] == 0.0f) {
                    if (lo[i] < -h || lo[i] > h) return false;
                    continue;
                }
                float inv = 1.0f / ld[i];
                float t0 = (-h - lo[i]) * inv, t1 = (h - lo[i]) * inv;
                if (t0 > t1) std::swap(t0, t1);
                // The strict comparison gives an entry exactly on an edge or corner to the
                // lower-numbered axis.
                if (t0 > tEnter) {
                    tEnter = t0;
                    enterAxis = i;
                }
                tExit = std::min(tExit, t1);
            }
            // The axis stays -1 when `d` is zero; an entry after the exit means the ray passes by,
            // and a negative one that the box is behind.
            if (enterAxis < 0 || tEnter > tExit || tEnter < 0.0f || tEnter > maxDistance)
                return false;
            distance = tEnter;
            normal = axis[enterAxis] * (ld[enterAxis] > 0.0f ? -1.0f : 1.0f);
            return true;
        }
    }
    return false;
}

namespace {
// An order between two solids of one kind, so that a pair is always tested the same way round:
// the tests round differently with their arguments swapped, and two solids exactly touching
// would otherwise overlap or not depending on which was asked first.
bool Before(const Shape& s, const Shape& t) {
    const float ks[] = {s.a.x, s.a.y, s.a.z, s.b.x, s.b.y, s.b.z, s.radius};
    const float kt[] = {t.a.x, t.a.y, t.a.z, t.b.x, t.b.y, t.b.z, t.radius};
    return std::lexicographical_compare(std::begin(ks), std::end(ks), std::begin(kt), std::end(kt));
}
}  // namespace

bool Shape::Overlap(const Shape& s, const Shape& t) {
    // The switch below counts on Sphere, Capsule, Box being the order of the kinds: with a capsule
    // as `s`, a `t` that is not a capsule is taken for a box.
    if (static_cast<int>(s.kind) > static_cast<int>(t.kind)) return Overlap(t, s);
    // Before is strict, so the swapped call does not swap back and equal solids go straight on.
    if (s.kind == t.kind && Before(t, s)) return Overlap(t, s);
    switch (s.kind) {
        case Kind::Sphere:
            return t.OverlapsSphere(s.a, s.radius);
        case Kind::Capsule:
            if (t.kind == Kind::Capsule) {
                float r = s.radius + t.radius;
                return SqrSegmentSegment(s.a, s.b, t.a, t.b) <= r * r;
            } else {
                // In the box's frame its faces line up with the axes, and lengths are unchanged,
                // so the capsule's radius can be compared directly.
                Vector3 p = ToBoxLocal(t, s.a), q = ToBoxLocal(t, s.b);
                return SqrSegmentBoxLocal(p, q - p, t.half) <= s.radius * s.radius;
            }
        case Kind::Box:
            return BoxesOverlap(s, t);
    }
    return false;
}

}  // namespace engine
