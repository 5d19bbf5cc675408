#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kEps = NavMesh::kTolerance;

// Checks an outline and writes it into pts counter-clockwise, without repeated or collinear
// corners.
void CleanConvex(std::span<const Vector2> in, const char* what, std::vector<Vector2>& pts) {
    auto fail = [what](const std::string& why) {
        throw std::invalid_argument(std::string("navigation ") + what + ": " + why);
    };
    pts.clear();
    for (Vector2 p : in) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) fail("a corner is not a finite number");
        if (pts.empty() || (p - pts.back()).sqrMagnitude() > 1e-12f) pts.push_back(p);
    }
    while (pts.size() > 1 && (pts.front() - pts.back()).sqrMagnitude() <= 1e-12f)
        pts.pop_back();
    if (pts.size() < 3) fail("an outline needs at least three distinct corners");
    for (size_t i = 0; i < pts.size(); ++i) {
        for (size_t j = i + 1; j < pts.size(); ++j) {
            if ((pts[i] - pts[j]).sqrMagnitude() <= 1e-12f)
                fail("the outline visits a corner twice");
        }
    }
    double area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (std::fabs(area) < 1e-6) fail("the outline has no area");
    if (area < 0) std::reverse(pts.begin(), pts.end());
    // Drop corners that lie on the line through their neighbours.
    for (size_t i = 0; i < pts.size() && pts.size() >= 3;) {
        Vector2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i],
                c = pts[(i + 1) % pts.size()];
        float scale = (b - a).magnitude() * (c - b).magnitude();
        if (std::fabs(Vector2::Cross(b - a, c - b)) <= 1e-6f * scale) {
            pts.erase(pts.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    if (pts.size() < 3) fail("the outline has no area");
    // Convex: every corner lies on the inner side of every edge.
    for (size_t i = 0; i < pts.size(); ++i) {
        Vector2 a = pts[i], e = pts[(i + 1) % pts.size()] - a;
        float len = e.magnitude();
        for (Vector2 p : pts) {
            if (Vector2::Cross(e, p - a) < -1e-5f * len * std::max(1.0f, (p - a).magnitude())) {
                fail("the outline is not convex");
            }
        }
    }
}

// Outward unit normal of the edge a → b of a counter-clockwise outline.
Vector2 OutwardNormal(Vector2 a, Vector2 b) {
    Vector2 e = b - a;
    float len = e.magnitude();
    return len > 0 ? Vector2(e.y / len, -e.x / len) : Vector2(0, 0);
}

// Keeps the part of a convex polygon where n · p <= offset; out is scratch.
void ClipHalfPlane(std::vector<Vector2>& poly, Vector2 n, float offset, std::vector<Vector2>& out) {
    out.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float da = Vector2::Dot(n, a) - offset, db = Vector2::Dot(n, b) - offset;
        if (da <= 0) out.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    poly.swap(out);
}

Vector2 ClosestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 e = b - a;
    float l2 = e.sqrMagnitude();
    float t = l2 > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, e) / l2) : 0.0f;
    return a + e * t;
}

bool SegmentIntersection(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& out) {
    Vector2 r = b - a, s = d - c;
    float den = Vector2::Cross(r, s);
    if (std::fabs(den) < 1e-12f) return false;
    float t = Vector2::Cross(c - a, s) / den, u = Vector2::Cross(c - a, r) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1) return false;
    out = a + r * t;
    return true;
}

}  // namespace

void NavPathScratch::Prepare(int corners, int links) {
    size_t n = static_cast<size_t>(corners);
    // The most a query can push: every corner from the start, then every link and one goal
    // entry per settled corner. Room for that once, so that how full the heap gets (which
    // depends on the query) never makes a warm query allocate.
    size_t most = 2 * n + 2 * static_cast<size_t>(links) + 1;
    if (heap_.capacity() < most) heap_.reserve(most);
    if (cost_.size() < n) {
        cost_.resize(n);
        best_.resize(n);
        parent_.resize(n);
        seen_.resize(n, 0);
        closed_.resize(n, 0);
    }
    if (++stamp_ == 0) {
        // After four billion queries the stamps come round: start them afresh.
        std::fill(seen_.begin(), seen_.end(), 0u);
        std::fill(closed_.begin(), closed_.end(), 0u);
        stamp_ = 1;
    }
    heap_.clear();
}

void NavMesh::Clear() {
    ground_.clear();
    obstaclePoints_.clear();
    obstacleStart_.clear();
    obstacleCount_.clear();
    layerCount_ = 0;
}

void NavMesh::MarkLayersStale() {
    for (int i = 0; i < layerCount_; ++i)
        layers_[i].stale = true;
}

void NavMesh::SetGround(std::span<const Vector2> outline) {
    CleanConvex(outline, "ground", clean_);
    ground_.assign(clean_.begin(), clean_.end());
    groundMin_ = groundMax_ = ground_[0];
    for (Vector2 p : ground_) {
        groundMin_ = {std::min(groundMin_.x, p.x), std::min(groundMin_.y, p.y)};
        groundMax_ = {std::max(groundMax_.x, p.x), std::max(groundMax_.y, p.y)};
    }
    MarkLayersStale();
}

void NavMesh::SetGroundRect(Vector2 center, Vector2 size) {
    Vector2 h = size * 0.5f;
    Vector2 pts[4] = {{center.x - h.x, center.y - h.y},
                      {center.x + h.x, center.y - h.y},
                      {center.x + h.x, center.y + h.y},
                      {center.x - h.x, center.y + h.y}};
    SetGround(pts);
}

int NavMesh::AddObstacle(std::span<const Vector2> outline) {
    CleanConvex(outline, "obstacle", clean_);
    obstacleStart_.push_back(static_cast<int>(obstaclePoints_.size()));
    obstacleCount_.push_back(static_cast<int>(clean_.size()));
    obstaclePoints_.insert(obstaclePoints_.end(), clean_.begin(), clean_.end());
    MarkLayersStale();
    return static_cast<int>(obstacleStart_.size()) - 1;
}

int NavMesh::AddBox(Vector2 center, Vector2 size, float yawDegrees) {
    float c = std::cos(yawDegrees * Mathf::Deg2Rad), s = std::sin(yawDegrees * Mathf::Deg2Rad);
    Vector2 h = size * 0.5f;
    Vector2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    Vector2 pts[4];
    for (int i = 0; i < 4; ++i) {
        pts[i] =
            center + Vector2(local[i].x * c + local[i].y * s, -local[i].x * s + local[i].y * c);
    }
    return AddObstacle(pts);
}

std::span<const Vector2> NavMesh::Obstacle(int i) const {
    return {obstaclePoints_.data() + obstacleStart_[i], static_cast<size_t>(obstacleCount_[i])};
}

std::span<const Vector2> NavMesh::GrownObstacle(int layer, int i) const {
    const Layer& l = layers_[layer];
    return {l.points.data() + l.polys[i].start, static_cast<size_t>(l.polys[i].count)};
}

int NavMesh::PrepareLayer(float radius) {
    if (!std::isfinite(radius) || radius < 0) {
        throw std::invalid_argument("navigation: an agent radius must be a finite number >= 0");
    }
    for (int i = 0; i < layerCount_; ++i) {
        if (std::fabs(layers_[i].radius - radius) < 1e-4f) {
            if (layers_[i].stale) BuildLayer(layers_[i]);
            return i;
        }
    }
    if (layerCount_ == static_cast<int>(layers_.size())) layers_.emplace_back();
    Layer& l = layers_[layerCount_];
    l.radius = radius;
    BuildLayer(l);
    return layerCount_++;
}

void NavMesh::BuildLayer(Layer& l) {
    ShrinkGround(l);
    GrowObstacles(l);
    IndexPolygons(l);
    CollectCorners(l);
    LinkCorners(l);
    l.stale = false;
}

// The ground shrunk by the radius: the centres that keep the whole agent on the ground.
void NavMesh::ShrinkGround(Layer& l) const {
    l.ground.clear();
    l.groundNormals.clear();
    l.groundOffsets.clear();
    if (ground_.size() < 3) return;
    l.ground.assign(ground_.begin(), ground_.end());
    std::vector<Vector2>& scratch = const_cast<std::vector<Vector2>&>(clean_);
    for (size_t i = 0; i < ground_.size(); ++i) {
        Vector2 a = ground_[i], b = ground_[(i + 1) % ground_.size()];
        Vector2 n = OutwardNormal(a, b);
        ClipHalfPlane(l.ground, n, Vector2::Dot(n, a) - l.radius, scratch);
        if (l.ground.size() < 3) break;
    }
    if (l.ground.size() < 3) l.ground.clear();
    for (size_t i = 0; i < l.ground.size(); ++i) {
        Vector2 a = l.ground[i], b = l.ground[(i + 1) % l.ground.size()];
        Vector2 n = OutwardNormal(a, b);
        l.groundNormals.push_back(n);
        l.groundOffsets.push_back(Vector2::Dot(n, a));
    }
}

// Obstacles grown by the radius. Each corner moves out along its two edge normals; a sharp corner
// gets two points, so the grown outline still holds the whole rounded corner.
void NavMesh::GrowObstacles(Layer& l) const {
    l.points.clear();
    l.normals.clear();
    l.offsets.clear();
    l.polys.clear();
    float radius = l.radius;
    for (size_t o = 0; o < obstacleStart_.size(); ++o) {
        std::span<const Vector2> src = Obstacle(static_cast<int>(o));
        Poly poly;
        poly.start = static_cast<int>(l.points.size());
        size_t n = src.size();
        for (size_t i = 0; i < n; ++i) {
            Vector2 prev = src[(i + n - 1) % n], cur = src[i], next = src[(i + 1) % n];
            Vector2 na = OutwardNormal(prev, cur), nb = OutwardNormal(cur, next);
            float d = Vector2::Dot(na, nb);
            if (radius <= 0) {
                l.points.push_back(cur);
            } else if (d >= 0) {
                l.points.push_back(cur + (na + nb) * (radius / (1 + d)));
            } else {
                Vector2 m = (na + nb).normalized();
                l.points.push_back(cur + (na + m) * (radius / (1 + Vector2::Dot(na, m))));
                l.points.push_back(cur + (m + nb) * (radius / (1 + Vector2::Dot(m, nb))));
            }
        }
        poly.count = static_cast<int>(l.points.size()) - poly.start;
        poly.min = poly.max = l.points[poly.start];
        for (int k = 0; k < poly.count; ++k) {
            Vector2 a = l.points[poly.start + k];
            Vector2 b = l.points[poly.start + (k + 1) % poly.count];
            Vector2 nrm = OutwardNormal(a, b);
            l.normals.push_back(nrm);
            l.offsets.push_back(Vector2::Dot(nrm, a));
            poly.min = {std::min(poly.min.x, a.x), std::min(poly.min.y, a.y)};
            poly.max = {std::max(poly.max.x, a.x), std::max(poly.max.y, a.y)};
        }
        l.polys.push_back(poly);
    }
}

namespace {

// Cells along one axis of the polygon grid for a coordinate, clamped into the grid.
int CellIndex(float v, float origin, float inv, int count) {
    float f = (v - origin) * inv;
    if (!(f > 0)) return 0;
    if (f >= static_cast<float>(count - 1)) return count - 1;
    return static_cast<int>(f);
}

}  // namespace

// Lists each polygon in the grid cells its box overlaps. Cells are sized for about two polygons
// each over the ground, and never more than 128 a side.
void NavMesh::IndexPolygons(Layer& l) {
    PolyGrid& g = l.grid;
    Vector2 lo = groundMin_, hi = groundMax_;
    Vector2 span(std::max(hi.x - lo.x, 1.0f), std::max(hi.y - lo.y, 1.0f));
    float perCell = span.x * span.y / static_cast<float>(std::max<size_t>(1, l.polys.size()));
    g.cell = std::max({std::sqrt(perCell), span.x / 128, span.y / 128, 0.25f});
    g.inv = 1 / g.cell;
    g.origin = lo;
    g.w = std::max(1, static_cast<int>(std::ceil(span.x * g.inv)));
    g.h = std::max(1, static_cast<int>(std::ceil(span.y * g.inv)));
    g.cellStart.assign(static_cast<size_t>(g.w) * g.h + 1, 0);
    auto forCells = [&](const Poly& p, auto&& f) {
        int x0 = CellIndex(p.min.x - 2 * kEps, g.origin.x, g.inv, g.w);
        int x1 = CellIndex(p.max.x + 2 * kEps, g.origin.x, g.inv, g.w);
        int y0 = CellIndex(p.min.y - 2 * kEps, g.origin.y, g.inv, g.h);
        int y1 = CellIndex(p.max.y + 2 * kEps, g.origin.y, g.inv, g.h);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                f(y * g.w + x);
    };
    for (const Poly& p : l.polys)
        forCells(p, [&](int c) { ++g.cellStart[c + 1]; });
    for (size_t c = 1; c < g.cellStart.size(); ++c)
        g.cellStart[c] += g.cellStart[c - 1];
    g.cellPolys.resize(static_cast<size_t>(g.cellStart.back()));
    // Fill from each cell's end backwards, so the rows come out in polygon order.
    for (int i = static_cast<int>(l.polys.size()) - 1; i >= 0; --i)
        forCells(l.polys[i], [&](int c) { g.cellPolys[--g.cellStart[c + 1]] = i; });
    // The backwards fill left cellStart[c + 1] at the start of cell c: shift it into place.
    size_t cells = g.cellStart.size() - 1;
    for (size_t c = 0; c < cells; ++c)
        g.cellStart[c] = g.cellStart[c + 1];
    g.cellStart[cells] = static_cast<int>(g.cellPolys.size());
}

// Corners a path can bend at: those on the ground and not buried in another obstacle, with the
// unit directions along the outline to their neighbours.
void NavMesh::CollectCorners(Layer& l) {
    l.verts.clear();
    l.toPrev.clear();
    l.toNext.clear();
    l.vertPoly.clear();
    for (int pi = 0; pi < static_cast<int>(l.polys.size()); ++pi) {
        const Poly& poly = l.polys[pi];
        for (int k = 0; k < poly.count; ++k) {
            Vector2 p = l.points[poly.start + k];
            if (!IsFreeIn(l, p)) continue;
            Vector2 prev = l.points[poly.start + (k + poly.count - 1) % poly.count];
            Vector2 next = l.points[poly.start + (k + 1) % poly.count];
            l.verts.push_back(p);
            l.toPrev.push_back((prev - p).normalized());
            l.toNext.push_back((next - p).normalized());
            l.vertPoly.push_back(pi);
        }
    }
}

// Links between corners: only lines that graze both corners can be part of a shortest path, and
// of those only the ones no obstacle cuts.
void NavMesh::LinkCorners(Layer& l) {
    int nv = static_cast<int>(l.verts.size());
    links_.clear();
    for (int i = 0; i < nv; ++i) {
        Vector2 vi = l.verts[i];
        int hint = -1;
        for (int j = i + 1; j < nv; ++j) {
            Vector2 d = l.verts[j] - vi;
            if (!Tangent(l, i, d) || !Tangent(l, j, d)) continue;
            // A line grazing a corner cannot enter the corner's own (convex) polygon.
            if (!SegmentFreeIn(l, vi, l.verts[j], l.vertPoly[i], l.vertPoly[j], &hint)) continue;
            links_.emplace_back(i, j);
        }
    }
    l.edgeStart.assign(static_cast<size_t>(nv) + 1, 0);
    for (auto [i, j] : links_) {
        ++l.edgeStart[i + 1];
        ++l.edgeStart[j + 1];
    }
    for (int i = 0; i < nv; ++i)
        l.edgeStart[i + 1] += l.edgeStart[i];
    l.edgeTo.resize(links_.size() * 2);
    l.edgeLen.resize(links_.size() * 2);
    // Fill each row from its start, advancing the start, then step the starts back.
    for (auto [i, j] : links_) {
        float len = (l.verts[i] - l.verts[j]).magnitude();
        int a = l.edgeStart[i]++, b = l.edgeStart[j]++;
        l.edgeTo[a] = j;
        l.edgeLen[a] = len;
        l.edgeTo[b] = i;
        l.edgeLen[b] = len;
    }
    for (int i = nv; i > 0; --i)
        l.edgeStart[i] = l.edgeStart[i - 1];
    l.edgeStart[0] = 0;
}

bool NavMesh::InsidePoly(const Layer& l, const Poly& poly, Vector2 p) {
    if (p.x <= poly.min.x || p.x >= poly.max.x || p.y <= poly.min.y || p.y >= poly.max.y) {
        return false;
    }
    for (int k = poly.start; k < poly.start + poly.count; ++k) {
        if (Vector2::Dot(l.normals[k], p) - l.offsets[k] >= -kEps) return false;
    }
    return true;
}

bool NavMesh::IsFreeIn(const Layer& l, Vector2 p) {
    if (l.ground.empty()) return false;
    for (size_t i = 0; i < l.ground.size(); ++i) {
        if (Vector2::Dot(l.groundNormals[i], p) - l.groundOffsets[i] > kEps) return false;
    }
    const PolyGrid& g = l.grid;
    int c = CellIndex(p.y, g.origin.y, g.inv, g.h) * g.w + CellIndex(p.x, g.origin.x, g.inv, g.w);
    for (int k = g.cellStart[c]; k < g.cellStart[c + 1]; ++k) {
        if (InsidePoly(l, l.polys[g.cellPolys[k]], p)) return false;
    }
    return true;
}

// The part [t0, t1] of the segment a + t d that lies deeper than the tolerance inside the polygon
// (Cyrus-Beck); false when there is none.
bool NavMesh::ClipToPoly(const Layer& l, const Poly& poly, Vector2 a, Vector2 d, float& t0,
                         float& t1) {
    t0 = 0;
    t1 = 1;
    for (int k = poly.start; k < poly.start + poly.count; ++k) {
        float da = Vector2::Dot(l.normals[k], a) - l.offsets[k] + kEps;
        float dd = Vector2::Dot(l.normals[k], d);
        if (std::fabs(dd) < 1e-12f) {
            if (da >= 0) return false;
        } else if (dd > 0) {
            t1 = std::min(t1, -da / dd);
        } else {
            t0 = std::max(t0, -da / dd);
        }
        if (t0 >= t1) return false;
    }
    return true;
}

bool NavMesh::SegmentFreeIn(const Layer& l, Vector2 a, Vector2 b, int skipA, int skipB, int* hint) {
    Vector2 lo(std::min(a.x, b.x), std::min(a.y, b.y)), hi(std::max(a.x, b.x), std::max(a.y, b.y));
    Vector2 d = b - a;
    float len = d.magnitude();
    if (len <= 0) return true;
    auto blocks = [&](int pi) {
        if (pi == skipA || pi == skipB) return false;
        const Poly& poly = l.polys[pi];
        if (hi.x <= poly.min.x || lo.x >= poly.max.x || hi.y <= poly.min.y || lo.y >= poly.max.y) {
            return false;
        }
        float t0, t1;
        return ClipToPoly(l, poly, a, d, t0, t1) && (t1 - t0) * len > 1e-5f;
    };
    // Segments asked one after another from the same point in nearby directions are mostly
    // blocked by the same polygon: try the last one first.
    if (hint && *hint >= 0 && blocks(*hint)) return false;
    auto blocked = [&](int pi) {
        if (!blocks(pi)) return false;
        if (hint) *hint = pi;
        return true;
    };
    const PolyGrid& g = l.grid;
    // In cell units; a segment that leaves the grid (only ever by a hair, as free points lie on
    // the ground) is checked against every polygon.
    float ax = (a.x - g.origin.x) * g.inv, ay = (a.y - g.origin.y) * g.inv;
    float bx = (b.x - g.origin.x) * g.inv, by = (b.y - g.origin.y) * g.inv;
    float w = static_cast<float>(g.w), h = static_cast<float>(g.h);
    if (!(ax >= 0 && ay >= 0 && bx >= 0 && by >= 0 && ax < w && ay < h && bx < w && by < h)) {
        for (int pi = 0; pi < static_cast<int>(l.polys.size()); ++pi)
            if (blocked(pi)) return false;
        return true;
    }
    // Walk the cells the segment crosses, in order, so a blocked line stops early.
    int cx = static_cast<int>(ax), cy = static_cast<int>(ay);
    int ex = static_cast<int>(bx), ey = static_cast<int>(by);
    float dx = bx - ax, dy = by - ay;
    int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    float tdx = dx != 0 ? std::fabs(1 / dx) : kInf, tdy = dy != 0 ? std::fabs(1 / dy) : kInf;
    float tx = dx != 0 ? (dx > 0 ? (cx + 1 - ax) : (ax - cx)) * tdx : kInf;
    float ty = dy != 0 ? (dy > 0 ? (cy + 1 - ay) : (ay - cy)) * tdy : kInf;
    for (int guard = g.w + g.h + 2; guard > 0; --guard) {
        int c = cy * g.w + cx;
        for (int k = g.cellStart[c]; k < g.cellStart[c + 1]; ++k) {
            if (blocked(g.cellPolys[k])) return false;
        }
        if (cx == ex && cy == ey) break;
        if (tx < ty) {
            cx += sx;
            tx += tdx;
        } else {
            cy += sy;
            ty += tdy;
        }
        if (cx < 0 || cy < 0 || cx >= g.w || cy >= g.h) break;
    }
    return true;
}

float NavMesh::SegmentClip(int layer, Vector2 a, Vector2 b) const {
    const Layer& l = layers_[layer];
    Vector2 d = b - a;
    float len = d.magnitude();
    if (len <= 0 || l.ground.empty()) return 0;
    float tMax = 1;
    for (size_t i = 0; i < l.ground.size(); ++i) {
        float da = Vector2::Dot(l.groundNormals[i], a) - l.groundOffsets[i];
        float dd = Vector2::Dot(l.groundNormals[i], d);
        if (dd > 1e-12f) tMax = std::min(tMax, std::max(0.0f, -da / dd));
    }
    for (const Poly& poly : l.polys) {
        float t0, t1;
        if (ClipToPoly(l, poly, a, d, t0, t1) && (t1 - t0) * len > 1e-5f)
            tMax = std::min(tMax, t0 - kEps / len);
    }
    return std::max(0.0f, tMax);
}

// Whether the line through corner v along d only grazes its polygon: both outline neighbours lie
// on one side. The test does not care which way d points. The tolerance scales with |d|, taken
// as |dx| + |dy| (at most 1.42 times too loose) to spare a square root per pair in the build.
bool NavMesh::Tangent(const Layer& l, int v, Vector2 d) {
    float tol = 1e-5f * (std::fabs(d.x) + std::fabs(d.y));
    if (tol < 1e-11f) return true;
    float c1 = Vector2::Cross(d, l.toPrev[v]), c2 = Vector2::Cross(d, l.toNext[v]);
    return (c1 >= -tol && c2 >= -tol) || (c1 <= tol && c2 <= tol);
}

// Which side of a way arriving along d the corner's polygon lies on: 1 left, -1 right, 0 when
// the way runs along one of its edges (either side then).
int NavMesh::WrapSide(const Layer& l, int v, Vector2 d) {
    float tol = 1e-4f * (std::fabs(d.x) + std::fabs(d.y));
    float c1 = Vector2::Cross(d, l.toPrev[v]), c2 = Vector2::Cross(d, l.toNext[v]);
    if (c1 > tol && c2 > tol) return 1;
    if (c1 < -tol && c2 < -tol) return -1;
    return 0;
}

// A shortest way only bends at a corner to go round the corner's own polygon: arriving along
// din with the polygon on side `wrap`, it leaves along dout turning towards that side. A way that
// turns away could cut the bend short, so it is no shortest way and A* need not follow it.
bool NavMesh::Taut(int wrap, Vector2 din, Vector2 dout) {
    if (wrap == 0) return true;
    float turn = Vector2::Cross(din, dout);
    float tol =
        1e-4f * (std::fabs(din.x) + std::fabs(din.y)) * (std::fabs(dout.x) + std::fabs(dout.y));
    return wrap > 0 ? turn >= -tol : turn <= tol;
}

bool NavMesh::IsFree(int layer, Vector2 p) const {
    return IsFreeIn(layers_[layer], p);
}

bool NavMesh::SegmentFree(int layer, Vector2 a, Vector2 b) const {
    return SegmentFreeIn(layers_[layer], a, b);
}

Vector2 NavMesh::ClosestFreePoint(int layer, Vector2 p) const {
    return ClosestFreeIn(layers_[layer], p);
}

Vector2 NavMesh::ClosestFreeIn(const Layer& l, Vector2 p) {
    if (l.ground.empty() || IsFreeIn(l, p)) return p;
    Vector2 best = p;
    float bestD = kInf;
    auto consider = [&](Vector2 q) {
        float d = (q - p).sqrMagnitude();
        if (d < bestD && IsFreeIn(l, q)) {
            bestD = d;
            best = q;
        }
    };
    size_t ng = l.ground.size();
    for (size_t i = 0; i < ng; ++i)
        consider(ClosestOnSegment(p, l.ground[i], l.ground[(i + 1) % ng]));
    for (const Poly& poly : l.polys) {
        for (int k = 0; k < poly.count; ++k) {
            Vector2 a = l.points[poly.start + k], b = l.points[poly.start + (k + 1) % poly.count];
            consider(ClosestOnSegment(p, a, b));
        }
    }
    for (Vector2 v : l.verts)
        consider(v);
    // Where the nearest free place is a corner made by two outlines crossing.
    for (size_t pi = 0; pi < l.polys.size(); ++pi) {
        const Poly& poly = l.polys[pi];
        for (int k = 0; k < poly.count; ++k) {
            Vector2 a = l.points[poly.start + k], b = l.points[poly.start + (k + 1) % poly.count];
            Vector2 x;
            for (size_t i = 0; i < ng; ++i) {
                if (SegmentIntersection(a, b, l.ground[i], l.ground[(i + 1) % ng], x)) consider(x);
            }
            for (size_t qi = pi + 1; qi < l.polys.size(); ++qi) {
                const Poly& q = l.polys[qi];
                // Outlines whose boxes do not meet cannot cross.
                if (q.min.x > poly.max.x || q.max.x < poly.min.x || q.min.y > poly.max.y ||
                    q.max.y < poly.min.y) {
                    continue;
                }
                for (int m = 0; m < q.count; ++m) {
                    if (SegmentIntersection(a, b, l.points[q.start + m],
                                            l.points[q.start + (m + 1) % q.count], x)) {
                        consider(x);
                    }
                }
            }
        }
    }
    if (bestD == kInf) {
        // Nothing free at all: at least stay on the ground.
        for (size_t i = 0; i < ng; ++i) {
            Vector2 q = ClosestOnSegment(p, l.ground[i], l.ground[(i + 1) % ng]);
            if ((q - p).sqrMagnitude() < bestD) {
                bestD = (q - p).sqrMagnitude();
                best = q;
            }
        }
    }
    return best;
}

Vector2 NavMesh::PushOut(int layer, Vector2 p) const {
    const Layer& l = layers_[layer];
    if (l.ground.empty()) return p;
    const PolyGrid& g = l.grid;
    for (int iter = 0; iter < 3; ++iter) {
        bool moved = false;
        for (size_t i = 0; i < l.ground.size(); ++i) {
            float d = Vector2::Dot(l.groundNormals[i], p) - l.groundOffsets[i];
            if (d > 0) {
                p -= l.groundNormals[i] * d;
                moved = true;
            }
        }
        int c =
            CellIndex(p.y, g.origin.y, g.inv, g.h) * g.w + CellIndex(p.x, g.origin.x, g.inv, g.w);
        for (int j = g.cellStart[c]; j < g.cellStart[c + 1]; ++j) {
            const Poly& poly = l.polys[g.cellPolys[j]];
            if (p.x <= poly.min.x || p.x >= poly.max.x || p.y <= poly.min.y || p.y >= poly.max.y) {
                continue;
            }
            float bestD = -kInf;
            int bestK = -1;
            for (int k = poly.start; k < poly.start + poly.count; ++k) {
                float d = Vector2::Dot(l.normals[k], p) - l.offsets[k];
                if (d >= 0) {
                    bestK = -1;
                    break;
                }
                if (d > bestD) {
                    bestD = d;
                    bestK = k;
                }
            }
            if (bestK >= 0) {
                p -= l.normals[bestK] * bestD;
                moved = true;
            }
        }
        if (!moved) return p;
    }
    return IsFreeIn(l, p) ? p : ClosestFreeIn(l, p);
}

NavMeshPathStatus NavMesh::FindPath(int layer, Vector2 start, Vector2 goal,
                                    std::vector<Vector2>& corners, NavPathScratch& q) const {
    corners.clear();
    const Layer& l = layers_[layer];
    if (l.ground.empty()) return NavMeshPathStatus::PathInvalid;
    Vector2 s = ClosestFreeIn(l, start);
    Vector2 g = ClosestFreeIn(l, goal);
    bool moved = (g - goal).sqrMagnitude() > kEps * kEps;
    NavMeshPathStatus reached =
        moved ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    corners.push_back(s);
    if (SegmentFreeIn(l, s, g)) {
        if ((g - s).sqrMagnitude() > 0) corners.push_back(g);
        return reached;
    }

    // A* over the corners. Links from the start and to the goal go on the heap unchecked, at
    // their straight length, and are checked for sight when they come off it: a failed one is
    // dropped, and since no way is shorter than the straight one, the first that holds is best.
    int nv = static_cast<int>(l.verts.size());
    q.Prepare(nv, static_cast<int>(l.edgeTo.size()) / 2);
    const int goalNode = nv;
    using Entry = NavPathScratch::Entry;
    auto later = [](const Entry& a, const Entry& b) { return a.key > b.key; };
    auto push = [&](Entry e) {
        q.heap_.push_back(e);
        std::push_heap(q.heap_.begin(), q.heap_.end(), later);
    };
    for (int v = 0; v < nv; ++v) {
        Vector2 d = l.verts[v] - s;
        q.best_[v] = kInf;
        if (!Tangent(l, v, d)) continue;
        float dl = d.magnitude();
        q.heap_.push_back({dl + (l.verts[v] - g).magnitude(), dl, v, -1});
    }
    std::make_heap(q.heap_.begin(), q.heap_.end(), later);
    int bestLast = -1, startHint = -1, goalHint = -1;
    while (!q.heap_.empty()) {
        std::pop_heap(q.heap_.begin(), q.heap_.end(), later);
        Entry e = q.heap_.back();
        q.heap_.pop_back();
        if (e.node == goalNode) {
            if (SegmentFreeIn(l, l.verts[e.from], g, l.vertPoly[e.from], -1, &goalHint)) {
                bestLast = e.from;
                break;
            }
            continue;
        }
        int v = e.node;
        if (q.closed_[v] == q.stamp_) continue;
        if (e.from < 0 ? !SegmentFreeIn(l, s, l.verts[v], l.vertPoly[v], -1, &startHint)
                       : e.cost > q.best_[v]) {
            continue;
        }
        q.closed_[v] = q.stamp_;
        q.cost_[v] = e.cost;
        q.parent_[v] = e.from;
        Vector2 vv = l.verts[v];
        Vector2 din = vv - (e.from < 0 ? s : l.verts[e.from]);
        int wrap = WrapSide(l, v, din);
        Vector2 toGoal = vv - g;
        if (Tangent(l, v, toGoal) && Taut(wrap, din, g - vv)) {
            float goalDist = toGoal.magnitude();
            push({e.cost + goalDist, e.cost + goalDist, goalNode, v});
        }
        for (int k = l.edgeStart[v]; k < l.edgeStart[v + 1]; ++k) {
            int w = l.edgeTo[k];
            if (q.closed_[w] == q.stamp_) continue;
            if (!Taut(wrap, din, l.verts[w] - vv)) continue;
            float c = e.cost + l.edgeLen[k];
            if (c >= q.best_[w]) continue;
            q.best_[w] = c;
            push({c + (l.verts[w] - g).magnitude(), c, w, v});
        }
    }

    Vector2 end = g;
    if (bestLast < 0) {
        reached = PartialPath(l, layer, s, g, q, bestLast, end);
        if (bestLast < 0) {
            if ((end - s).sqrMagnitude() > 0) corners.push_back(end);
            return reached;
        }
    }
    size_t first = corners.size();
    for (int v = bestLast; v >= 0; v = q.parent_[v])
        corners.push_back(l.verts[v]);
    std::reverse(corners.begin() + static_cast<long>(first), corners.end());
    if ((end - corners.back()).sqrMagnitude() > 0) corners.push_back(end);
    return reached;
}

// The goal cannot be reached: the way leads to the reachable place nearest to it. Every reachable
// corner has been settled. The place is where the goal projects onto an outline, or as far as one
// gets walking straight at the goal from a reachable corner. Gives the last corner before it (or
// -1 when straight from the start) and the place.
NavMeshPathStatus NavMesh::PartialPath(const Layer& l, int layer, Vector2 s, Vector2 g,
                                       NavPathScratch& q, int& last, Vector2& end) const {
    int nv = static_cast<int>(l.verts.size());
    auto settled = [&](int v) { return q.closed_[v] == q.stamp_; };
    float bestD = (s - g).sqrMagnitude(), bestCost = 0;
    last = -1;
    end = s;
    auto reachFrom = [&](Vector2 p, int& via) {
        float c = SegmentFreeIn(l, s, p) ? (p - s).magnitude() : kInf;
        via = -1;
        for (int v = 0; v < nv; ++v) {
            if (!settled(v)) continue;
            float cv = q.cost_[v] + (p - l.verts[v]).magnitude();
            if (cv < c && SegmentFreeIn(l, l.verts[v], p)) {
                c = cv;
                via = v;
            }
        }
        return c;
    };
    auto consider = [&](Vector2 p) {
        float d = (p - g).sqrMagnitude();
        if (d > bestD + 1e-6f || !IsFreeIn(l, p)) return;
        int via;
        float c = reachFrom(p, via);
        if (c == kInf) return;
        if (d < bestD - 1e-6f || c < bestCost) {
            bestD = d;
            bestCost = c;
            last = via;
            end = p;
        }
    };
    for (int v = -1; v < nv; ++v) {
        if (v >= 0 && !settled(v)) continue;
        Vector2 a = v < 0 ? s : l.verts[v];
        consider(a + (g - a) * SegmentClip(layer, a, g));
    }
    size_t ng = l.ground.size();
    for (size_t i = 0; i < ng; ++i)
        consider(ClosestOnSegment(g, l.ground[i], l.ground[(i + 1) % ng]));
    for (const Poly& poly : l.polys) {
        for (int k = 0; k < poly.count; ++k) {
            consider(ClosestOnSegment(g, l.points[poly.start + k],
                                      l.points[poly.start + (k + 1) % poly.count]));
        }
    }
    return NavMeshPathStatus::PathPartial;
}

}  // namespace engine
