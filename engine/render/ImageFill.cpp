/*
 * Turns a fill amount into a polygon inside the unit square. Empty and full fills return early,
 * straight fills move the square's sides, and radial fills build a fan: the centre, the point
 * where the sweep starts on the border, the corners it passes in order, and the point where it
 * ends.
 */
#include "engine/render/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Mathf.h"

namespace engine {
namespace {

// Where the ray from `c` at `deg` leaves the unit square.
Vector2 Exit(Vector2 c, float deg) {
    float a = deg * Mathf::Deg2Rad;
    Vector2 d{std::cos(a), std::sin(a)};
    // The nearest wall the ray heads for wins. Axes with almost no movement are left out: from
    // corner (0, 0) at 90 degrees the cosine is a tiny rounding error, and dividing by it could
    // give t = 0 and leave the point on the centre.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    Vector2 p = c + d * t;
    return {Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)};
}

void Square(FillPolygon& out) {
    out.count = 4;
    out.points[0] = {0, 0};
    out.points[1] = {0, 1};
    out.points[2] = {1, 1};
    out.points[3] = {1, 0};
}

}  // namespace

bool FillPolygon::Build(FillKind kind, int origin, bool clockwise, float amount, FillPolygon& out) {
    out.count = 0;
    // Written as a negation so that NaN also counts as nothing to show.
    if (!(amount > 0)) return false;
    amount = std::min(amount, 1.0f);
    if (amount >= 1) {
        Square(out);
        return true;
    }
    if (kind == FillKind::Horizontal || kind == FillKind::Vertical) {
        // With amount 0.25, origin 1 keeps 0.75 to 1 and any other origin keeps 0 to 0.25.
        float lo = origin == 1 ? 1 - amount : 0, hi = origin == 1 ? 1 : amount;
        Square(out);
        for (int i = 0; i < 4; ++i) {
            float& v = kind == FillKind::Horizontal ? out.points[i].x : out.points[i].y;
            v = v == 0 ? lo : hi;
        }
        return true;
    }

    // The centre and the angle (degrees, counter-clockwise from +x) a clockwise sweep starts at.
    Vector2 centre;
    float start, range;
    origin &= 3;
    if (kind == FillKind::Radial360) {
        static constexpr float kStart[4] = {-90, 0, 90, 180};
        centre = {0.5f, 0.5f};
        start = kStart[origin];
        range = 360;
    } else if (kind == FillKind::Radial180) {
        static constexpr Vector2 kCentre[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float kStart[4] = {180, 90, 0, -90};
        centre = kCentre[origin];
        start = kStart[origin];
        range = 180;
    } else {
        static constexpr Vector2 kCentre[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float kStart[4] = {90, 0, -90, 180};
        centre = kCentre[origin];
        start = kStart[origin];
        range = 90;
    }
    float sweep = range * amount;
    // Counter-clockwise sweeps start where a full clockwise one would end.
    float from = clockwise ? start : start - range;
    float dir = clockwise ? -1.0f : 1.0f;

    struct Corner {
        float rel;
        Vector2 p;
    } corners[4];
    int nc = 0;
    for (Vector2 k : {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}}) {
        Vector2 d = k - centre;
        // In a 90 degree fill the centre is itself a corner and has no direction.
        if (d.sqrMagnitude() < 1e-8f) continue;
        float ang = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Degrees travelled from the start in the sweep's direction. The difference is never below
        // -270, so adding 720 keeps fmod's result positive.
        float rel = std::fmod((ang - from) * dir + 720.0f, 360.0f);
        // Corners on either end are dropped, since Exit already gives those points. A clockwise
        // half of Radial360 from the bottom keeps (0, 0) at 45 and (0, 1) at 135, which yields the
        // left half.
        if (rel > 1e-4f && rel < sweep - 1e-4f) corners[nc++] = {rel, k};
    }
    // At most four: an insertion sort (std::sort trips g++ 12's bounds warning here).
    for (int i = 1; i < nc; ++i)
        for (int j = i; j > 0 && corners[j].rel < corners[j - 1].rel; --j)
            std::swap(corners[j], corners[j - 1]);
    out.points[out.count++] = centre;
    out.points[out.count++] = Exit(centre, from);
    for (int i = 0; i < nc; ++i)
        out.points[out.count++] = corners[i].p;
    out.points[out.count++] = Exit(centre, from + dir * sweep);
    return true;
}

}  // namespace engine
