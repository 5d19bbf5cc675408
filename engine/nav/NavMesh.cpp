#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Slack shared by the tests: a point is blocked when it lies deeper than this inside an obstacle,
// and off the ground when it is further than this outside. Points exactly on an outline therefore
// count as free, which lets paths touch corners and follow edges.
constexpr float kEps = NavMesh::kTolerance;

// Checks an outline and writes it into pts counter-clockwise, without repeated or collinear
// corners.
void CleanConvex(std::span<const Vector2> in, const char* what, std::vector<Vector2>& pts) {
    // Throws, so the checks below simply carry on after it. The pts vector may be half filled by
    // then, and in must not be a view into it.
    auto fail = [what](const std::string& why) {
        throw std::invalid_argument(std::string("navigation ") + what + ": " + why);
    };
    pts.clear();
    for (Vector2 p : in) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) fail("a corner is not a finite number");
        // The limit is on the squared distance, so corners closer than about 1e-6 count as one.
        if (pts.empty() || (p - pts.back()).sqrMagnitude() > 1e-12f) pts.push_back(p);
    }
    // An outline that repeats its first corner at the end to close itself is accepted too.
    while (pts.size() > 1 && (pts.front() - pts.back()).sqrMagnitude() <= 1e-12f)
        pts.pop_back();
    if (pts.size() < 3) fail("an outline needs at least three distinct corners");
    // Neighbouring repeats are gone by now, so a match here means that the outline comes back to a
    // corner later on, which a convex one cannot do.
    for (size_t i = 0; i < pts.size(); ++i) {
        for (size_t j = i + 1; j < pts.size(); ++j) {
            if ((pts[i] - pts[j]).sqrMagnitude() <= 1e-12f)
                fail("the outline visits a corner twice");
        }
    }
    // The shoelace sum, which is twice the signed area: a unit square gives 2 counter-clockwise
    // and -2 clockwise. Doubles keep the difference of large products from being lost in rounding.
    double area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (std::fabs(area) < 1e-6) fail("the outline has no area");
    // Every normal and inside test later on assumes counter-clockwise order.
    if (area < 0) std::reverse(pts.begin(), pts.end());
    // Drop corners that lie on the line through their neighbours.
    for (size_t i = 0; i < pts.size() && pts.size() >= 3;) {
        Vector2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i],
                c = pts[(i + 1) % pts.size()];
        // The cross product is both lengths times the sine of the turn, so dividing out the
        // lengths makes this a limit on the angle, whatever the size of the outline.
        float scale = (b - a).magnitude() * (c - b).magnitude();
        if (std::fabs(Vector2::Cross(b - a, c - b)) <= 1e-6f * scale) {
            // The index stays put, because the next corner has moved into this place and has a new
            // neighbour to be tested against.
            pts.erase(pts.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    if (pts.size() < 3) fail("the outline has no area");
    // Convex: every corner lies on the inner side of every edge.
    for (size_t i = 0; i < pts.size(); ++i) {
        // Each edge is tested against all corners, not just the next one: a five-pointed star
        // drawn in one stroke turns left at each corner and would pass a test of the turns alone.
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
    // For an edge along +x, which is the bottom of a counter-clockwise outline, this gives (0,
    // -1), pointing down and out. An edge without length gives a zero normal instead of a division
    // by zero.
    return len > 0 ? Vector2(e.y / len, -e.x / len) : Vector2(0, 0);
}

// Keeps the part of a convex polygon where n · p <= offset; out is scratch.
void ClipHalfPlane(std::vector<Vector2>& poly, Vector2 n, float offset, std::vector<Vector2>& out) {
    out.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        // Signed distances from the line, negative on the side that is kept.
        float da = Vector2::Dot(n, a) - offset, db = Vector2::Dot(n, b) - offset;
        if (da <= 0) out.push_back(a);
        // Adds the crossing point. With da = -1 and db = 3 it lies at -1 / -4 = 0.25 of the edge.
        // The strict signs keep a corner lying exactly on the line from being written twice.
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    poly.swap(out);
}

// Projects p on the line and clamps to the ends; a segment without length gives its one point.
Vector2 ClosestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 e = b - a;
    float l2 = e.sqrMagnitude();
    float t = l2 > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, e) / l2) : 0.0f;
    return a + e * t;
}

// Whether the line along d through a corner with outline directions toPrev and toNext leaves
// both on one side (see NavMesh::Tangent). Without branches (`&`, `|`): queries ask it of every
// corner, which corners pass is a coin toss for the branch predictor, and so the loop asking it
// vectorises.
inline bool Grazes(Vector2 d, Vector2 toPrev, Vector2 toNext) {
    float tol = 1e-5f * (std::fabs(d.x) + std::fabs(d.y));
    float c1 = Vector2::Cross(d, toPrev), c2 = Vector2::Cross(d, toNext);
    return ((c1 >= -tol) & (c2 >= -tol)) | ((c1 <= tol) & (c2 <= tol)) | (tol < 1e-11f);
}

// How many points GrowInto makes of an outline: one a corner, two at a sharp one.
int GrownCount(std::span<const Vector2> src, float radius) {
    size_t n = src.size();
    if (radius <= 0) return static_cast<int>(n);
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        Vector2 prev = src[(i + n - 1) % n], cur = src[i], next = src[(i + 1) % n];
        count += Vector2::Dot(OutwardNormal(prev, cur), OutwardNormal(cur, next)) >= 0 ? 1 : 2;
    }
    return count;
}

bool BoxesMeet(Vector2 amin, Vector2 amax, Vector2 bmin, Vector2 bmax) {
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y;
}

// Solves a + r t = c + s u. Touching at an end counts as meeting. Parallel segments count as not
// meeting even when they overlap, as they have no single crossing point.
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

std::uint64_t OutlineKey(const std::vector<Vector2>& pts) {
    std::uint64_t h = 1469598103934665603ull;
    for (Vector2 p : pts) {
        float v[2] = {p.x, p.y};
        for (float f : v) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
    }
    return h;
}

void NavPathScratch::Prepare(int corners, int links) {
    size_t n = static_cast<size_t>(corners);
    // The most a query can push: every corner from the start, then every link and one goal
    // entry per settled corner. Room for that once, so that how full the heap gets (which
    // depends on the query) never makes a warm query allocate.
    size_t most = 2 * n + 2 * static_cast<size_t>(links) + 1;
    if (items_.capacity() < most) items_.reserve(most);
    if (cost_.size() < n) {
        cost_.resize(n);
        best_.resize(n);
        parent_.resize(n);
        closed_.resize(n, 0);
        follow_.resize(n);
        mask_.resize(n);
    }
    if (++stamp_ == 0) {
        // After four billion queries the stamps come round: start them afresh.
        std::fill(closed_.begin(), closed_.end(), 0u);
        stamp_ = 1;
    }
    items_.clear();
    std::fill(std::begin(head_), std::end(head_), -1);
    nonEmpty_ = 0;
    last_ = 0;
    used_ = 0;
}

namespace {
std::uint32_t KeyBits(float key) {
    std::uint32_t bits;
    std::memcpy(&bits, &key, sizeof bits);
    return bits;
}
// The bucket of a key given as bits, seen from the last key taken: 0 when equal, else one more
// than the highest bit they differ in.
int BucketOf(std::uint32_t bits, std::uint32_t last) {
    return 32 - std::countl_zero(bits ^ last);
}
}  // namespace

inline void NavPathScratch::Push(const Entry& e) {
    // Rounding may put a key a hair below the last one taken; it is taken next then.
    std::uint32_t bits = std::max(KeyBits(e.key), last_);
    int b = BucketOf(bits, last_);
    items_.push_back({e, bits, head_[b]});
    head_[b] = static_cast<int>(items_.size()) - 1;
    nonEmpty_ |= std::uint64_t{1} << b;
    ++used_;
}

inline NavPathScratch::Entry NavPathScratch::Pop() {
    if (head_[0] < 0) {
        // Take the lowest bucket that holds anything, find its least key and spread its entries
        // over the buckets below, seen from that key; the least lands in bucket 0.
        int b = std::countr_zero(nonEmpty_);
        std::uint32_t least = std::numeric_limits<std::uint32_t>::max();
        for (int it = head_[b]; it >= 0; it = items_[it].next)
            least = std::min(least, items_[it].bits);
        last_ = least;
        int it = head_[b];
        head_[b] = -1;
        nonEmpty_ &= ~(std::uint64_t{1} << b);
        while (it >= 0) {
            Item& item = items_[it];
            int next = item.next;
            int to = BucketOf(item.bits, last_);
            item.next = head_[to];
            head_[to] = it;
            nonEmpty_ |= std::uint64_t{1} << to;
            it = next;
        }
    }
    Item& item = items_[head_[0]];
    head_[0] = item.next;
    if (head_[0] < 0) nonEmpty_ &= ~std::uint64_t{1};
    --used_;
    return item.e;
}

void NavMesh::Clear() {
    ground_.clear();
    obstaclePoints_.clear();
    obstacleStart_.clear();
    obstacleCount_.clear();
    obstacleKey_.clear();
    layerCount_ = 0;
}

// Only sets a mark, so that adding many obstacles in a row costs one rebuild per layer and not one
// per obstacle.
void NavMesh::MarkLayersStale() {
    for (int i = 0; i < layerCount_; ++i)
        layers_[i].stale = true;
}

void NavMesh::SetGround(std::span<const Vector2> outline) {
    // The outline is checked into clean_ first: when it is refused, the exception leaves the old
    // ground and its layers as they were.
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
    obstacleKey_.push_back(OutlineKey(clean_));
    MarkLayersStale();
    return static_cast<int>(obstacleStart_.size()) - 1;
}

int NavMesh::AddBox(Vector2 center, Vector2 size, float yawDegrees) {
    // Positive yaw turns from +y towards +x, as the facing of agents does: at 90 degrees the local
    // point (0, 1) goes to (1, 0).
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
    // A view into the shared array; adding another obstacle may move that array and leave the view
    // dangling.
    return {obstaclePoints_.data() + obstacleStart_[i], static_cast<size_t>(obstacleCount_[i])};
}

std::span<const Vector2> NavMesh::GrownObstacle(int layer, int i) const {
    const Layer& l = layers_[layer];
    const Poly& poly = l.polys[l.slotOf[i]];
    return {l.points.data() + poly.start, static_cast<size_t>(poly.count)};
}

void NavMesh::GetLinks(int layer, std::vector<std::pair<Vector2, Vector2>>& out) const {
    const Layer& l = layers_[layer];
    for (size_t i = 0; i < l.adj.size(); ++i)
        for (const Link& e : l.adj[i])
            if (e.to > static_cast<int>(i)) out.emplace_back(l.points[i], l.points[e.to]);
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
    // A layer left from before the last Clear keeps what it was built from: for the same radius
    // a change can be applied to it in place.
    if (!(std::fabs(l.radius - radius) < 1e-4f)) l.built = false;
    l.radius = radius;
    BuildLayer(l);
    return layerCount_++;
}

void NavMesh::BuildLayer(Layer& l) {
    l.local = l.built && l.builtGround == ground_ && UpdateLayer(l);
    if (!l.local) {
        ShrinkGround(l);
        l.points.clear();
        l.normals.clear();
        l.offsets.clear();
        l.polys.clear();
        l.toPrev.clear();
        l.toNext.clear();
        l.vertPoly.clear();
        l.live.clear();
        l.slotOf.clear();
        int n = obstacleCount();
        for (int o = 0; o < n; ++o) {
            GrowInto(l, o, o);
            l.slotOf.push_back(o);
        }
        IndexPolygons(l);
        for (size_t k = 0; k < l.points.size(); ++k) {
            l.live[k] = IsFreeIn(l, l.points[k]) ? 1 : 0;
            ++l.gen[k];
        }
        LinkCorners(l);
        l.builtGround.assign(ground_.begin(), ground_.end());
        l.built = true;
    }
    l.stale = false;
}

// The ground shrunk by the radius: the centres that keep the whole agent on the ground.
void NavMesh::ShrinkGround(Layer& l) const {
    l.ground.clear();
    l.groundNormals.clear();
    l.groundOffsets.clear();
    if (ground_.size() < 3) return;
    l.ground.assign(ground_.begin(), ground_.end());
    // Borrows clean_ for clipping, so an outline left there does not survive a layer build.
    std::vector<Vector2>& scratch = const_cast<std::vector<Vector2>&>(clean_);
    for (size_t i = 0; i < ground_.size(); ++i) {
        Vector2 a = ground_[i], b = ground_[(i + 1) % ground_.size()];
        Vector2 n = OutwardNormal(a, b);
        // Moves each edge of the full ground inwards by the radius and cuts there. A 10 by 6
        // ground becomes 8 by 4 for radius 1, and nothing is left for radius 4; the ground is then
        // empty and FindPath answers PathInvalid.
        ClipHalfPlane(l.ground, n, Vector2::Dot(n, a) - l.radius, scratch);
        if (l.ground.size() < 3) break;
    }
    if (l.ground.size() < 3) l.ground.clear();
    // Normals are taken from the clipped outline, since cutting can remove whole edges and entry i
    // has to belong to edge i.
    for (size_t i = 0; i < l.ground.size(); ++i) {
        Vector2 a = l.ground[i], b = l.ground[(i + 1) % l.ground.size()];
        Vector2 n = OutwardNormal(a, b);
        l.groundNormals.push_back(n);
        l.groundOffsets.push_back(Vector2::Dot(n, a));
    }
}

// An obstacle grown by the radius. Each corner moves out along its two edge normals; a sharp
// corner gets two points, so the grown outline still holds the whole rounded corner. A slot past
// the end is appended; a dead slot is reused when its room holds the grown outline.
void NavMesh::GrowInto(Layer& l, int o, int slot) {
    std::span<const Vector2> src = Obstacle(o);
    float radius = l.radius;
    grown_.clear();
    size_t n = src.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 prev = src[(i + n - 1) % n], cur = src[i], next = src[(i + 1) % n];
        Vector2 na = OutwardNormal(prev, cur), nb = OutwardNormal(cur, next);
        float d = Vector2::Dot(na, nb);
        if (radius <= 0) {
            grown_.push_back(cur);
        } else if (d >= 0) {
            grown_.push_back(cur + (na + nb) * (radius / (1 + d)));
        } else {
            Vector2 m = (na + nb).normalized();
            grown_.push_back(cur + (na + m) * (radius / (1 + Vector2::Dot(na, m))));
            grown_.push_back(cur + (m + nb) * (radius / (1 + Vector2::Dot(m, nb))));
        }
    }
    int count = static_cast<int>(grown_.size());
    if (slot == static_cast<int>(l.polys.size())) {
        Poly fresh;
        fresh.start = static_cast<int>(l.points.size());
        fresh.room = count;
        l.polys.push_back(fresh);
        size_t end = l.points.size() + static_cast<size_t>(count);
        l.points.resize(end);
        l.normals.resize(end);
        l.offsets.resize(end);
        l.toPrev.resize(end);
        l.toNext.resize(end);
        l.vertPoly.resize(end);
        l.live.resize(end);
        if (l.gen.size() < end) l.gen.resize(end, 0);
        if (l.adj.size() < end) l.adj.resize(end);
        if (l.blockedBy.size() < l.polys.size()) l.blockedBy.resize(l.polys.size());
    }
    Poly& poly = l.polys[slot];
    poly.count = count;
    poly.alive = true;
    poly.key = obstacleKey_[o];
    poly.min = poly.max = grown_[0];
    for (int k = 0; k < poly.room; ++k) {
        int at = poly.start + k;
        l.live[at] = 0;
        l.adj[at].clear();
        if (k >= count) continue;
        Vector2 a = grown_[k], b = grown_[(k + 1) % count];
        Vector2 prev = grown_[(k + count - 1) % count];
        Vector2 nrm = OutwardNormal(a, b);
        l.points[at] = a;
        l.normals[at] = nrm;
        l.offsets[at] = Vector2::Dot(nrm, a);
        l.toPrev[at] = (prev - a).normalized();
        l.toNext[at] = (b - a).normalized();
        l.vertPoly[at] = slot;
        poly.min = {std::min(poly.min.x, a.x), std::min(poly.min.y, a.y)};
        poly.max = {std::max(poly.max.x, a.x), std::max(poly.max.y, a.y)};
    }
}

namespace {

// Cells along one axis of the polygon grid for a coordinate, clamped into the grid.
int CellIndex(float v, float origin, float inv, int count) {
    float f = (v - origin) * inv;
    // Written as a negation so that a value that is not a number also lands in cell 0. The upper
    // limit is tested before the cast, as a float too large for an int must not be converted.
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
    size_t alive = 0;
    for (const Poly& p : l.polys)
        alive += p.alive;
    float perCell = span.x * span.y / static_cast<float>(std::max<size_t>(1, alive));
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
        if (p.alive) forCells(p, [&](int c) { ++g.cellStart[c + 1]; });
    for (size_t c = 1; c < g.cellStart.size(); ++c)
        g.cellStart[c] += g.cellStart[c - 1];
    g.cellPolys.resize(static_cast<size_t>(g.cellStart.back()));
    // Fill from each cell's end backwards, so the rows come out in polygon order.
    for (int i = static_cast<int>(l.polys.size()) - 1; i >= 0; --i)
        if (l.polys[i].alive)
            forCells(l.polys[i], [&](int c) { g.cellPolys[--g.cellStart[c + 1]] = i; });
    // The backwards fill left cellStart[c + 1] at the start of cell c: shift it into place.
    size_t cells = g.cellStart.size() - 1;
    for (size_t c = 0; c < cells; ++c)
        g.cellStart[c] = g.cellStart[c + 1];
    g.cellStart[cells] = static_cast<int>(g.cellPolys.size());
}

// Links between corners: only lines that graze both corners can be part of a shortest path, and
// of those only the ones no obstacle cuts; a pair that grazes both but is cut is filed under the
// polygon that cuts it, for the day that polygon goes.
void NavMesh::LinkCorners(Layer& l) {
    for (auto& row : l.adj)
        row.clear();
    for (auto& row : l.blockedBy)
        row.clear();
    l.linkCount = 0;
    l.blockedCount = 0;
    int nv = static_cast<int>(l.points.size());
    for (int i = 0; i < nv; ++i) {
        if (l.live[i]) LinkCorner(l, i, i + 1);
    }
    // Room for the pairs that later changes file here, so they do not grow the rows.
    for (auto& row : l.blockedBy)
        if (row.capacity() < row.size() + row.size() / 4 + 16)
            row.reserve(row.size() + row.size() / 4 + 16);
    l.blockedAfterSweep = l.blockedCount;
}

// The pairs are asked in order of direction round the corner, so that one polygon shadowing a
// run of them is found by the hint at once (a fence's four corners: 110 -> 50 µs).
void NavMesh::LinkCorner(Layer& l, int k, int from) {
    std::vector<std::pair<float, int>>& order = l.order;
    order.clear();
    Vector2 pk = l.points[k];
    // First which corners are tangent at both ends, for all at once: a loop without branches,
    // which the compiler runs four corners a step. Tangent's test, written out; it does not care
    // which way the line runs.
    int nv = static_cast<int>(l.points.size());
    l.mask.resize(static_cast<size_t>(nv));
    {
        const Vector2* pts = l.points.data();
        const Vector2* prev = l.toPrev.data();
        const Vector2* next = l.toNext.data();
        const unsigned char* live = l.live.data();
        unsigned char* mask = l.mask.data();
        Vector2 kp = l.toPrev[k], kn = l.toNext[k];
        for (int j = from; j < nv; ++j) {
            float dx = pts[j].x - pk.x, dy = pts[j].y - pk.y;
            float tol = 1e-5f * (std::fabs(dx) + std::fabs(dy));
            float a1 = dx * kp.y - dy * kp.x, a2 = dx * kn.y - dy * kn.x;
            float b1 = dx * prev[j].y - dy * prev[j].x, b2 = dx * next[j].y - dy * next[j].x;
            bool degenerate = tol < 1e-11f;
            bool atK = degenerate | (a1 >= -tol && a2 >= -tol) | (a1 <= tol && a2 <= tol);
            bool atJ = degenerate | (b1 >= -tol && b2 >= -tol) | (b1 <= tol && b2 <= tol);
            mask[j] = static_cast<unsigned char>((live[j] == 1) & atK & atJ);
        }
    }
    for (int j = from; j < nv; ++j) {
        if (!l.mask[j] || j == k) continue;
        Vector2 e = l.points[j] - pk;
        float sum = std::fabs(e.x) + std::fabs(e.y);
        // A stand-in for the angle, in [0, 4), that only needs a division.
        float turn = sum > 0 ? (e.y >= 0 ? (e.x >= 0 ? e.y / sum : 1 - e.x / sum)
                                         : (e.x < 0 ? 2 - e.y / sum : 3 + e.x / sum))
                             : 0;
        order.emplace_back(turn, j);
    }
    // Sorted into 64 sectors, which is order enough for the hint and costs two passes.
    int count[65] = {};
    for (const auto& [turn, j] : order)
        ++count[std::min(63, static_cast<int>(turn * 16)) + 1];
    for (int c = 0; c < 64; ++c)
        count[c + 1] += count[c];
    std::vector<std::pair<float, int>>& sorted = l.sorted;
    sorted.resize(order.size());
    for (const auto& item : order)
        sorted[static_cast<size_t>(count[std::min(63, static_cast<int>(item.first * 16))]++)] =
            item;
    int hint = -1;
    for (const auto& [turn, j] : sorted) {
        int a = std::min(k, j), b = std::max(k, j);
        // A line grazing a corner cannot enter the corner's own (convex) polygon.
        if (SegmentFreeIn(l, l.points[a], l.points[b], l.vertPoly[a], l.vertPoly[b], &hint)) {
            AddLink(l, a, b);
        } else {
            FileBlocked(l, hint, a, b);
        }
    }
}

void NavMesh::AddLink(Layer& l, int i, int j) {
    Vector2 d = l.points[j] - l.points[i];
    float len = d.magnitude();
    Vector2 dir = len > 0 ? d / len : Vector2(0, 0);
    l.adj[i].push_back({j, len, dir});
    l.adj[j].push_back({i, len, -dir});
    ++l.linkCount;
}

void NavMesh::FileBlocked(Layer& l, int blocker, int i, int j) {
    std::vector<Blocked>& row = l.blockedBy[blocker];
    if (row.size() == row.capacity()) {
        // Full: sweep out the pairs of corners that died before growing, so that a polygon
        // coming and going again and again (a door) fills the room it had, not more.
        size_t before = row.size();
        row.erase(std::remove_if(row.begin(), row.end(),
                                 [&l](const Blocked& b) {
                                     return !l.live[b.i] || !l.live[b.j] || l.gen[b.i] != b.gi ||
                                            l.gen[b.j] != b.gj;
                                 }),
                  row.end());
        l.blockedCount -= before - row.size();
        if (row.size() + row.capacity() / 8 >= row.capacity()) row.reserve(row.capacity() * 2 + 16);
    }
    row.push_back({i, j, l.gen[i], l.gen[j]});
    ++l.blockedCount;
}

void NavMesh::KillCorner(Layer& l, int v) {
    for (const Link& e : l.adj[v]) {
        auto& other = l.adj[e.to];
        for (size_t k = 0; k < other.size(); ++k) {
            if (other[k].to != v) continue;
            other[k] = other.back();
            other.pop_back();
            break;
        }
        --l.linkCount;
    }
    l.adj[v].clear();
    l.live[v] = 0;
    ++l.gen[v];
}

void NavMesh::ReviveCorner(Layer& l, int v) {
    // Not yet linked: UpdateLayer links it and marks it 1.
    l.live[v] = 2;
    ++l.gen[v];
}

void NavMesh::SweepBlocked(Layer& l) {
    auto stale = [&l](const Blocked& b) {
        return !l.live[b.i] || !l.live[b.j] || l.gen[b.i] != b.gi || l.gen[b.j] != b.gj;
    };
    l.blockedCount = 0;
    for (auto& row : l.blockedBy) {
        row.erase(std::remove_if(row.begin(), row.end(), stale), row.end());
        l.blockedCount += row.size();
    }
    l.blockedAfterSweep = l.blockedCount;
}

// Applies the difference between the obstacles the layer was built from and today's, when it is
// small; false sends the caller to a full build.
bool NavMesh::UpdateLayer(Layer& l) {
    constexpr size_t kMostChanges = 8;
    int n = obstacleCount();
    slotKeys_.clear();
    for (int slot = 0; slot < static_cast<int>(l.polys.size()); ++slot)
        if (l.polys[slot].alive) slotKeys_.emplace_back(l.polys[slot].key, slot);
    obstacleKeys_.clear();
    for (int o = 0; o < n; ++o)
        obstacleKeys_.emplace_back(obstacleKey_[o], o);
    std::sort(slotKeys_.begin(), slotKeys_.end());
    std::sort(obstacleKeys_.begin(), obstacleKeys_.end());
    removed_.clear();
    added_.clear();
    l.slotOf.assign(static_cast<size_t>(n), -1);
    size_t i = 0, j = 0;
    while (i < slotKeys_.size() || j < obstacleKeys_.size()) {
        if (j == obstacleKeys_.size() ||
            (i < slotKeys_.size() && slotKeys_[i].first < obstacleKeys_[j].first)) {
            removed_.push_back(slotKeys_[i++].second);
        } else if (i == slotKeys_.size() || obstacleKeys_[j].first < slotKeys_[i].first) {
            added_.push_back(obstacleKeys_[j++].second);
        } else {
            l.slotOf[obstacleKeys_[j++].second] = slotKeys_[i++].second;
        }
    }
    if (removed_.size() + added_.size() > kMostChanges) return false;
    if (removed_.empty() && added_.empty()) return true;

    // What goes: its corners and their links; its blocked pairs wait to be asked again.
    changedBoxes_.clear();
    retest_.clear();
    fresh_.clear();
    for (int slot : removed_) {
        Poly& poly = l.polys[slot];
        poly.alive = false;
        changedBoxes_.emplace_back(poly.min, poly.max);
        for (int k = poly.start; k < poly.start + poly.count; ++k)
            if (l.live[k]) KillCorner(l, k);
        std::vector<Blocked>& row = l.blockedBy[slot];
        retest_.insert(retest_.end(), row.begin(), row.end());
        l.blockedCount -= row.size();
        row.clear();
    }
    // What comes: into a dead slot with room for it, else a new one. added_ becomes slots.
    for (int& o : added_) {
        int slot = static_cast<int>(l.polys.size());
        int need = GrownCount(Obstacle(o), l.radius);
        for (int s2 = 0; s2 < static_cast<int>(l.polys.size()); ++s2) {
            const Poly& poly = l.polys[s2];
            if (!poly.alive && poly.room >= need &&
                (slot == static_cast<int>(l.polys.size()) || poly.room < l.polys[slot].room))
                slot = s2;
        }
        GrowInto(l, o, slot);
        l.slotOf[o] = slot;
        changedBoxes_.emplace_back(l.polys[slot].min, l.polys[slot].max);
        o = slot;
    }
    IndexPolygons(l);

    // Corners the change buried or freed, near it.
    for (int slot = 0; slot < static_cast<int>(l.polys.size()); ++slot) {
        const Poly& poly = l.polys[slot];
        if (!poly.alive) continue;
        bool near = false;
        for (const auto& [lo, hi] : changedBoxes_)
            near = near || BoxesMeet(poly.min - Vector2(kEps, kEps), poly.max + Vector2(kEps, kEps),
                                     lo, hi);
        if (!near) continue;
        for (int k = poly.start; k < poly.start + poly.count; ++k) {
            bool free = IsFreeIn(l, l.points[k]);
            if (l.live[k] && !free) {
                KillCorner(l, k);
            } else if (!l.live[k] && free) {
                ReviveCorner(l, k);
                fresh_.push_back(k);
            }
        }
    }
    // Links a new polygon cuts are filed under it.
    for (int slot : added_) {
        const Poly& poly = l.polys[slot];
        for (int a = 0; a < static_cast<int>(l.points.size()); ++a) {
            if (l.live[a] != 1) continue;
            std::vector<Link>& row = l.adj[a];
            for (size_t k = 0; k < row.size();) {
                int b = row[k].to;
                Vector2 pa = l.points[a], pb = l.points[b];
                Vector2 lo(std::min(pa.x, pb.x), std::min(pa.y, pb.y));
                Vector2 hi(std::max(pa.x, pb.x), std::max(pa.y, pb.y));
                float t0, t1;
                if (b < a || hi.x <= poly.min.x || lo.x >= poly.max.x || hi.y <= poly.min.y ||
                    lo.y >= poly.max.y || !ClipToPoly(l, poly, pa, pb - pa, t0, t1) ||
                    !((t1 - t0) * row[k].len > 1e-5f)) {
                    ++k;
                    continue;
                }
                row[k] = row.back();
                row.pop_back();
                auto& other = l.adj[b];
                for (size_t m = 0; m < other.size(); ++m) {
                    if (other[m].to != a) continue;
                    other[m] = other.back();
                    other.pop_back();
                    break;
                }
                --l.linkCount;
                FileBlocked(l, slot, a, b);
            }
        }
    }
    // Pairs the gone polygons blocked are asked again (the fresh corners' pairs come next).
    for (const Blocked& b : retest_) {
        if (l.live[b.i] != 1 || l.live[b.j] != 1 || l.gen[b.i] != b.gi || l.gen[b.j] != b.gj)
            continue;
        int hint = -1;
        if (SegmentFreeIn(l, l.points[b.i], l.points[b.j], l.vertPoly[b.i], l.vertPoly[b.j],
                          &hint)) {
            AddLink(l, b.i, b.j);
        } else {
            FileBlocked(l, hint, b.i, b.j);
        }
    }
    // Fresh corners: each against every live corner, fresh ones already linked included. The
    // pairs are asked in order of direction round the corner, so that one polygon shadowing a
    // run of them is found by the hint at once (a fence's four corners: 110 -> 50 µs).
    for (int k : fresh_) {
        l.live[k] = 1;
        LinkCorner(l, k, 0);
    }
    if (l.blockedCount > 2 * l.blockedAfterSweep + 4096) SweepBlocked(l);
    return true;
}

bool NavMesh::InsidePoly(const Layer& l, const Poly& poly, Vector2 p) {
    if (p.x <= poly.min.x || p.x >= poly.max.x || p.y <= poly.min.y || p.y >= poly.max.y) {
        return false;
    }
    for (int k = poly.start; k < poly.start + poly.count; ++k) {
        // Being outside one edge, or within the tolerance of it, is enough to be out of a convex
        // polygon.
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
    // One cell is enough, since a polygon is listed in every cell its box overlaps.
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
    // Starts with the whole segment and lets each edge cut it down. For a polygon from x = 2 to 4
    // and a segment from x = 0 to 10, the left edge raises t0 to 0.2 and the right one lowers t1
    // to 0.4, tolerance aside.
    t0 = 0;
    t1 = 1;
    for (int k = poly.start; k < poly.start + poly.count; ++k) {
        // Adding the tolerance moves each edge inwards, so a line running along the outline does
        // not enter.
        float da = Vector2::Dot(l.normals[k], a) - l.offsets[k] + kEps;
        float dd = Vector2::Dot(l.normals[k], d);
        if (std::fabs(dd) < 1e-12f) {
            // Parallel to this edge: either the whole segment is outside it or the edge cuts
            // nothing off.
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
        // The polygon's box must meet the segment's box and reach the segment's line: along the
        // line's normal (times |d|) the box reaches |d.y| hx + |d.x| hy from its centre. The line
        // test turns away about half the boxes a long diagonal segment's box meets. One branch
        // for the lot: each test alone is a coin toss for the predictor.
        Vector2 c = (poly.min + poly.max) * 0.5f - a, h = (poly.max - poly.min) * 0.5f;
        bool near =
            (hi.x > poly.min.x) & (lo.x < poly.max.x) & (hi.y > poly.min.y) & (lo.y < poly.max.y) &
            (std::fabs(Vector2::Cross(d, c)) <= std::fabs(d.y) * h.x + std::fabs(d.x) * h.y);
        if (!near) return false;
        float t0, t1;
        return ClipToPoly(l, poly, a, d, t0, t1) && (t1 - t0) * len > 1e-5f;
    };
    // Segments asked one after another from the same point in nearby directions are mostly
    // blocked by the same polygon: try the last one first.
    // A hint kept across changes of the layer may name a slot that is gone or a new polygon in
    // it: a polygon that blocks is an obstacle all the same.
    if (hint && *hint >= 0 && *hint < static_cast<int>(l.polys.size()) && l.polys[*hint].alive &&
        blocks(*hint))
        return false;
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
            if (l.polys[pi].alive && blocked(pi)) return false;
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
        if (poly.alive && ClipToPoly(l, poly, a, d, t0, t1) && (t1 - t0) * len > 1e-5f)
            tMax = std::min(tMax, t0 - kEps / len);
    }
    return std::max(0.0f, tMax);
}

// Whether the line through corner v along d only grazes its polygon: both outline neighbours lie
// on one side. The test does not care which way d points. The tolerance scales with |d|, taken
// as |dx| + |dy| (at most 1.42 times too loose) to spare a square root per pair in the build.
bool NavMesh::Tangent(const Layer& l, int v, Vector2 d) {
    return Grazes(d, l.toPrev[v], l.toNext[v]);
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
// Written without branches, as Tangent(): with wrap 0 the product is 0 and always passes.
bool NavMesh::Taut(int wrap, Vector2 din, Vector2 dout) {
    float turn = Vector2::Cross(din, dout);
    float tol =
        1e-4f * (std::fabs(din.x) + std::fabs(din.y)) * (std::fabs(dout.x) + std::fabs(dout.y));
    return static_cast<float>(wrap) * turn >= -tol;
}

bool NavMesh::IsFree(int layer, Vector2 p) const {
    return IsFreeIn(layers_[layer], p);
}

bool NavMesh::SegmentFree(int layer, Vector2 a, Vector2 b, int* hint) const {
    return SegmentFreeIn(layers_[layer], a, b, -1, -1, hint);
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
        if (!poly.alive) continue;
        for (int k = 0; k < poly.count; ++k) {
            Vector2 a = l.points[poly.start + k], b = l.points[poly.start + (k + 1) % poly.count];
            consider(ClosestOnSegment(p, a, b));
        }
    }
    for (size_t k = 0; k < l.points.size(); ++k)
        if (l.live[k]) consider(l.points[k]);
    // Where the nearest free place is a corner made by two outlines crossing.
    for (size_t pi = 0; pi < l.polys.size(); ++pi) {
        const Poly& poly = l.polys[pi];
        if (!poly.alive) continue;
        for (int k = 0; k < poly.count; ++k) {
            Vector2 a = l.points[poly.start + k], b = l.points[poly.start + (k + 1) % poly.count];
            Vector2 x;
            for (size_t i = 0; i < ng; ++i) {
                if (SegmentIntersection(a, b, l.ground[i], l.ground[(i + 1) % ng], x)) consider(x);
            }
            for (size_t qi = pi + 1; qi < l.polys.size(); ++qi) {
                const Poly& q = l.polys[qi];
                // Outlines whose boxes do not meet cannot cross.
                if (!q.alive || q.min.x > poly.max.x || q.max.x < poly.min.x ||
                    q.min.y > poly.max.y || q.max.y < poly.min.y) {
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

// A quicker way than ClosestFreePoint for points that are only slightly out of place: it pushes
// along the nearest edge and searches fully only if that fails. The result is free but need not be
// the nearest free point.
Vector2 NavMesh::PushOut(int layer, Vector2 p) const {
    const Layer& l = layers_[layer];
    if (l.ground.empty()) return p;
    const PolyGrid& g = l.grid;
    // Leaving one obstacle may push the point into another or off the ground, so the round is
    // repeated until one moves nothing.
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
            // Inside, all distances are negative and the largest belongs to the nearest edge: of
            // -0.3, -0.05 and -0.4 the second wins, and the point moves out by 0.05. One distance
            // of 0 or more means that the point is not inside.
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
    // Rounding can keep the point moving by a hair in each round, which the tolerance of IsFreeIn
    // accepts here without the full search.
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
    int nv = static_cast<int>(l.points.size());
    q.Prepare(nv, l.linkCount);
    // No key is below the straight distance: buckets are told apart from there on.
    q.last_ = KeyBits((g - s).magnitude());
    const int goalNode = nv;
    // The corners tangent from the start: marked in one pass the compiler vectorises, then
    // gathered without a branch per corner (about one in five is tangent, in no order a branch
    // predictor could learn), then pushed.
    {
        const Vector2 *pts = l.points.data(), *prev = l.toPrev.data(), *next = l.toNext.data();
        const unsigned char* live = l.live.data();
        unsigned char* mask = q.mask_.data();
        for (int v = 0; v < nv; ++v)
            mask[v] = Grazes(pts[v] - s, prev[v], next[v]) & (live[v] != 0);
    }
    std::fill(q.best_.begin(), q.best_.begin() + nv, kInf);
    int tangent = 0;
    for (int v = 0; v < nv; ++v) {
        q.follow_[tangent] = v;
        tangent += q.mask_[v];
    }
    for (int k = 0; k < tangent; ++k) {
        int v = q.follow_[k];
        float dl = (l.points[v] - s).magnitude();
        q.Push({dl + (l.points[v] - g).magnitude(), dl, v, -1});
    }
    int bestLast = -1, startHint = -1, goalHint = -1;
    while (!q.Empty()) {
        NavPathScratch::Entry e = q.Pop();
        if (e.node == goalNode) {
            if (SegmentFreeIn(l, l.points[e.from], g, l.vertPoly[e.from], -1, &goalHint)) {
                bestLast = e.from;
                break;
            }
            continue;
        }
        int v = e.node;
        if (q.closed_[v] == q.stamp_) continue;
        if (e.from < 0 ? !SegmentFreeIn(l, s, l.points[v], l.vertPoly[v], -1, &startHint)
                       : e.cost > q.best_[v]) {
            continue;
        }
        q.closed_[v] = q.stamp_;
        q.cost_[v] = e.cost;
        q.parent_[v] = e.from;
        Vector2 vv = l.points[v];
        Vector2 din = vv - (e.from < 0 ? s : l.points[e.from]);
        int wrap = WrapSide(l, v, din);
        Vector2 toGoal = vv - g;
        if (Tangent(l, v, toGoal) && Taut(wrap, din, g - vv)) {
            float goalDist = toGoal.magnitude();
            q.Push({e.cost + goalDist, e.cost + goalDist, goalNode, v});
        }
        // The links worth following, gathered without branches as at the start, then pushed.
        const std::vector<Link>& row = l.adj[v];
        int count = 0;
        for (int k = 0; k < static_cast<int>(row.size()); ++k) {
            const Link& link = row[k];
            int w = link.to;
            q.follow_[count] = k;
            count += (q.closed_[w] != q.stamp_) & Taut(wrap, din, link.dir) &
                     (e.cost + link.len < q.best_[w]);
        }
        for (int k = 0; k < count; ++k) {
            const Link& link = row[q.follow_[k]];
            int w = link.to;
            float c = e.cost + link.len;
            q.best_[w] = c;
            q.Push({c + (l.points[w] - g).magnitude(), c, w, v});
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
        corners.push_back(l.points[v]);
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
    int nv = static_cast<int>(l.points.size());
    auto settled = [&](int v) { return q.closed_[v] == q.stamp_; };
    float bestD = (s - g).sqrMagnitude(), bestCost = 0;
    last = -1;
    end = s;
    auto reachFrom = [&](Vector2 p, int& via) {
        float c = SegmentFreeIn(l, s, p) ? (p - s).magnitude() : kInf;
        via = -1;
        for (int v = 0; v < nv; ++v) {
            if (!settled(v)) continue;
            float cv = q.cost_[v] + (p - l.points[v]).magnitude();
            if (cv < c && SegmentFreeIn(l, l.points[v], p)) {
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
        Vector2 a = v < 0 ? s : l.points[v];
        consider(a + (g - a) * SegmentClip(layer, a, g));
    }
    size_t ng = l.ground.size();
    for (size_t i = 0; i < ng; ++i)
        consider(ClosestOnSegment(g, l.ground[i], l.ground[(i + 1) % ng]));
    for (const Poly& poly : l.polys) {
        if (!poly.alive) continue;
        for (int k = 0; k < poly.count; ++k) {
            consider(ClosestOnSegment(g, l.points[poly.start + k],
                                      l.points[poly.start + (k + 1) % poly.count]));
        }
    }
    return NavMeshPathStatus::PathPartial;
}

}  // namespace engine
