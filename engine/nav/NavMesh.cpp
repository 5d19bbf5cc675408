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

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

// Checks an outline and returns it counter-clockwise, without repeated or collinear corners.
std::vector<Vector2> CleanConvex(std::span<const Vector2> in, const char* what) {
    auto fail = [what](const std::string& why) {
        throw std::invalid_argument(std::string("navigation ") + what + ": " + why);
    };
    std::vector<Vector2> pts;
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
        if (std::fabs(Cross(b - a, c - b)) <= 1e-6f * scale) {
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
            if (Cross(e, p - a) < -1e-5f * len * std::max(1.0f, (p - a).magnitude())) {
                fail("the outline is not convex");
            }
        }
    }
    return pts;
}

// Outward unit normal of the edge a → b of a counter-clockwise outline.
Vector2 OutwardNormal(Vector2 a, Vector2 b) {
    Vector2 e = b - a;
    float len = e.magnitude();
    return len > 0 ? Vector2(e.y / len, -e.x / len) : Vector2(0, 0);
}

// Keeps the part of a convex polygon where n · p <= offset.
void ClipHalfPlane(std::vector<Vector2>& poly, Vector2 n, float offset) {
    std::vector<Vector2> out;
    out.reserve(poly.size() + 1);
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float da = Dot(n, a) - offset, db = Dot(n, b) - offset;
        if (da <= 0) out.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    poly.swap(out);
}

Vector2 ClosestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 e = b - a;
    float l2 = e.sqrMagnitude();
    float t = l2 > 0 ? Mathf::Clamp01(Dot(p - a, e) / l2) : 0.0f;
    return a + e * t;
}

bool SegmentIntersection(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& out) {
    Vector2 r = b - a, s = d - c;
    float den = Cross(r, s);
    if (std::fabs(den) < 1e-12f) return false;
    float t = Cross(c - a, s) / den, u = Cross(c - a, r) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1) return false;
    out = a + r * t;
    return true;
}

}  // namespace

void NavMesh::Clear() {
    ground_.clear();
    obstaclePoints_.clear();
    obstacleStart_.clear();
    obstacleCount_.clear();
    InvalidateLayers();
}

void NavMesh::InvalidateLayers() {
    layers_.clear();
}

void NavMesh::SetGround(std::span<const Vector2> outline) {
    ground_ = CleanConvex(outline, "ground");
    groundMin_ = groundMax_ = ground_[0];
    for (Vector2 p : ground_) {
        groundMin_ = {std::min(groundMin_.x, p.x), std::min(groundMin_.y, p.y)};
        groundMax_ = {std::max(groundMax_.x, p.x), std::max(groundMax_.y, p.y)};
    }
    InvalidateLayers();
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
    std::vector<Vector2> pts = CleanConvex(outline, "obstacle");
    obstacleStart_.push_back(static_cast<int>(obstaclePoints_.size()));
    obstacleCount_.push_back(static_cast<int>(pts.size()));
    obstaclePoints_.insert(obstaclePoints_.end(), pts.begin(), pts.end());
    InvalidateLayers();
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
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (std::fabs(layers_[i].radius - radius) < 1e-4f) return static_cast<int>(i);
    }
    Layer l;
    l.radius = radius;

    // The ground shrunk by the radius: the centres that keep the whole agent on the ground.
    if (ground_.size() >= 3) {
        l.ground = ground_;
        for (size_t i = 0; i < ground_.size(); ++i) {
            Vector2 a = ground_[i], b = ground_[(i + 1) % ground_.size()];
            Vector2 n = OutwardNormal(a, b);
            ClipHalfPlane(l.ground, n, Dot(n, a) - radius);
            if (l.ground.size() < 3) break;
        }
        if (l.ground.size() < 3) l.ground.clear();
        for (size_t i = 0; i < l.ground.size(); ++i) {
            Vector2 a = l.ground[i], b = l.ground[(i + 1) % l.ground.size()];
            Vector2 n = OutwardNormal(a, b);
            l.groundNormals.push_back(n);
            l.groundOffsets.push_back(Dot(n, a));
        }
    }

    // Obstacles grown by the radius. Each corner moves out along its two edge normals; a sharp
    // corner gets two points, so the grown outline still holds the whole rounded corner.
    for (size_t o = 0; o < obstacleStart_.size(); ++o) {
        std::span<const Vector2> src = Obstacle(static_cast<int>(o));
        Poly poly;
        poly.start = static_cast<int>(l.points.size());
        size_t n = src.size();
        for (size_t i = 0; i < n; ++i) {
            Vector2 prev = src[(i + n - 1) % n], cur = src[i], next = src[(i + 1) % n];
            Vector2 na = OutwardNormal(prev, cur), nb = OutwardNormal(cur, next);
            float d = Dot(na, nb);
            if (radius <= 0) {
                l.points.push_back(cur);
            } else if (d >= 0) {
                l.points.push_back(cur + (na + nb) * (radius / (1 + d)));
            } else {
                Vector2 m = (na + nb).normalized();
                l.points.push_back(cur + (na + m) * (radius / (1 + Dot(na, m))));
                l.points.push_back(cur + (m + nb) * (radius / (1 + Dot(m, nb))));
            }
        }
        poly.count = static_cast<int>(l.points.size()) - poly.start;
        poly.min = poly.max = l.points[poly.start];
        for (int k = 0; k < poly.count; ++k) {
            Vector2 a = l.points[poly.start + k];
            Vector2 b = l.points[poly.start + (k + 1) % poly.count];
            Vector2 nrm = OutwardNormal(a, b);
            l.normals.push_back(nrm);
            l.offsets.push_back(Dot(nrm, a));
            poly.min = {std::min(poly.min.x, a.x), std::min(poly.min.y, a.y)};
            poly.max = {std::max(poly.max.x, a.x), std::max(poly.max.y, a.y)};
        }
        l.polys.push_back(poly);
    }

    // Corners a path can bend at: those on the ground and not buried in another obstacle.
    for (size_t pi = 0; pi < l.polys.size(); ++pi) {
        const Poly& poly = l.polys[pi];
        for (int k = 0; k < poly.count; ++k) {
            int idx = poly.start + k;
            if (!IsFreeIn(l, l.points[idx])) continue;
            l.verts.push_back(l.points[idx]);
            l.vertPrev.push_back(poly.start + (k + poly.count - 1) % poly.count);
            l.vertNext.push_back(poly.start + (k + 1) % poly.count);
        }
    }

    // Links between corners: only lines that graze both corners can be part of a shortest path.
    int nv = static_cast<int>(l.verts.size());
    std::vector<std::vector<int>> rows(nv);
    for (int i = 0; i < nv; ++i) {
        for (int j = i + 1; j < nv; ++j) {
            if (!Tangent(l, i, l.verts[j]) || !Tangent(l, j, l.verts[i])) continue;
            if (!SegmentFreeIn(l, l.verts[i], l.verts[j])) continue;
            rows[i].push_back(j);
            rows[j].push_back(i);
        }
    }
    l.edgeStart.assign(nv + 1, 0);
    for (int i = 0; i < nv; ++i) {
        l.edgeStart[i + 1] = l.edgeStart[i] + static_cast<int>(rows[i].size());
        for (int j : rows[i]) {
            l.edgeTo.push_back(j);
            l.edgeLen.push_back((l.verts[i] - l.verts[j]).magnitude());
        }
    }
    layers_.push_back(std::move(l));
    return static_cast<int>(layers_.size()) - 1;
}

bool NavMesh::IsFreeIn(const Layer& l, Vector2 p) const {
    if (l.ground.empty()) return false;
    for (size_t i = 0; i < l.ground.size(); ++i) {
        if (Dot(l.groundNormals[i], p) - l.groundOffsets[i] > kEps) return false;
    }
    for (const Poly& poly : l.polys) {
        if (p.x <= poly.min.x || p.x >= poly.max.x || p.y <= poly.min.y || p.y >= poly.max.y) {
            continue;
        }
        bool inside = true;
        for (int k = poly.start; k < poly.start + poly.count; ++k) {
            if (Dot(l.normals[k], p) - l.offsets[k] >= -kEps) {
                inside = false;
                break;
            }
        }
        if (inside) return false;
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
        float da = Dot(l.normals[k], a) - l.offsets[k] + kEps;
        float dd = Dot(l.normals[k], d);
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

bool NavMesh::SegmentFreeIn(const Layer& l, Vector2 a, Vector2 b) const {
    Vector2 lo(std::min(a.x, b.x), std::min(a.y, b.y)), hi(std::max(a.x, b.x), std::max(a.y, b.y));
    Vector2 d = b - a;
    float len = d.magnitude();
    if (len <= 0) return true;
    for (const Poly& poly : l.polys) {
        if (hi.x <= poly.min.x || lo.x >= poly.max.x || hi.y <= poly.min.y || lo.y >= poly.max.y) {
            continue;
        }
        float t0, t1;
        if (ClipToPoly(l, poly, a, d, t0, t1) && (t1 - t0) * len > 1e-5f) return false;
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
        float da = Dot(l.groundNormals[i], a) - l.groundOffsets[i];
        float dd = Dot(l.groundNormals[i], d);
        if (dd > 1e-12f) tMax = std::min(tMax, std::max(0.0f, -da / dd));
    }
    for (const Poly& poly : l.polys) {
        float t0, t1;
        if (ClipToPoly(l, poly, a, d, t0, t1) && (t1 - t0) * len > 1e-5f)
            tMax = std::min(tMax, t0 - kEps / len);
    }
    return std::max(0.0f, tMax);
}

bool NavMesh::Tangent(const Layer& l, int v, Vector2 from) const {
    Vector2 p = l.verts[v];
    Vector2 d = p - from;
    float dl = d.magnitude();
    if (dl < 1e-6f) return true;
    Vector2 prev = l.points[l.vertPrev[v]] - p, next = l.points[l.vertNext[v]] - p;
    float c1 = Cross(d, prev) / (dl * prev.magnitude());
    float c2 = Cross(d, next) / (dl * next.magnitude());
    return (c1 >= -1e-5f && c2 >= -1e-5f) || (c1 <= 1e-5f && c2 <= 1e-5f);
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

Vector2 NavMesh::ClosestFreeIn(const Layer& l, Vector2 p) const {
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
    for (int iter = 0; iter < 3; ++iter) {
        bool moved = false;
        for (size_t i = 0; i < l.ground.size(); ++i) {
            float d = Dot(l.groundNormals[i], p) - l.groundOffsets[i];
            if (d > 0) {
                p -= l.groundNormals[i] * d;
                moved = true;
            }
        }
        for (const Poly& poly : l.polys) {
            if (p.x <= poly.min.x || p.x >= poly.max.x || p.y <= poly.min.y || p.y >= poly.max.y) {
                continue;
            }
            float bestD = -kInf;
            int bestK = -1;
            for (int k = poly.start; k < poly.start + poly.count; ++k) {
                float d = Dot(l.normals[k], p) - l.offsets[k];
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
                                    std::vector<Vector2>& corners) const {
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

    int nv = static_cast<int>(l.verts.size());
    cost_.assign(nv, kInf);
    goalLink_.assign(nv, -1.0f);
    parent_.assign(nv, -1);
    closed_.assign(nv, 0);
    heap_.clear();
    auto push = [this](float f, int v) {
        heap_.emplace_back(-f, v);  // a max-heap of negated costs is a min-heap of costs
        std::push_heap(heap_.begin(), heap_.end());
    };
    for (int v = 0; v < nv; ++v) {
        if (Tangent(l, v, g) && SegmentFreeIn(l, l.verts[v], g)) {
            goalLink_[v] = (l.verts[v] - g).magnitude();
        }
        if (Tangent(l, v, s) && SegmentFreeIn(l, s, l.verts[v])) {
            cost_[v] = (l.verts[v] - s).magnitude();
            parent_[v] = -1;
            push(cost_[v] + (l.verts[v] - g).magnitude(), v);
        }
    }
    float bestGoal = kInf;
    int bestLast = -1;
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end());
        auto [negF, v] = heap_.back();
        heap_.pop_back();
        if (closed_[v]) continue;
        if (-negF >= bestGoal) break;
        closed_[v] = 1;
        if (goalLink_[v] >= 0 && cost_[v] + goalLink_[v] < bestGoal) {
            bestGoal = cost_[v] + goalLink_[v];
            bestLast = v;
        }
        for (int e = l.edgeStart[v]; e < l.edgeStart[v + 1]; ++e) {
            int w = l.edgeTo[e];
            if (closed_[w]) continue;
            float c = cost_[v] + l.edgeLen[e];
            if (c < cost_[w]) {
                cost_[w] = c;
                parent_[w] = v;
                push(c + (l.verts[w] - g).magnitude(), w);
            }
        }
    }

    Vector2 end = g;
    if (bestLast < 0) {
        // Unreachable: walk to the reachable place nearest to the goal. Every reachable corner
        // has been settled. The place is where the goal projects onto an outline, or as far as
        // one gets walking straight at the goal from a reachable corner.
        reached = NavMeshPathStatus::PathPartial;
        float bestD = (s - g).sqrMagnitude(), bestCost = 0;
        end = s;
        auto reachFrom = [&](Vector2 q, int& via) {
            float c = SegmentFreeIn(l, s, q) ? (q - s).magnitude() : kInf;
            via = -1;
            for (int v = 0; v < nv; ++v) {
                if (!closed_[v]) continue;
                float cv = cost_[v] + (q - l.verts[v]).magnitude();
                if (cv < c && SegmentFreeIn(l, l.verts[v], q)) {
                    c = cv;
                    via = v;
                }
            }
            return c;
        };
        auto consider = [&](Vector2 q) {
            float d = (q - g).sqrMagnitude();
            if (d > bestD + 1e-6f || !IsFreeIn(l, q)) return;
            int via;
            float c = reachFrom(q, via);
            if (c == kInf) return;
            if (d < bestD - 1e-6f || c < bestCost) {
                bestD = d;
                bestCost = c;
                bestLast = via;
                end = q;
            }
        };
        for (int v = -1; v < nv; ++v) {
            if (v >= 0 && !closed_[v]) continue;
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
        if (bestLast < 0) {
            if ((end - s).sqrMagnitude() > 0) corners.push_back(end);
            return reached;
        }
    }
    size_t first = corners.size();
    for (int v = bestLast; v >= 0; v = parent_[v])
        corners.push_back(l.verts[v]);
    std::reverse(corners.begin() + static_cast<long>(first), corners.end());
    if ((end - corners.back()).sqrMagnitude() > 0) corners.push_back(end);
    return reached;
}

}  // namespace engine
