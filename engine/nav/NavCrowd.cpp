#include "engine/nav/NavCrowd.h"
#include "engine/core/Assert.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Within this of the end of its path an agent with no stopping distance has arrived.
constexpr float kArriveDistance = 0.02f;
// The part of its acceleration an agent plans to brake with.
constexpr float kBrakingShare = 0.8f;
// How far past touching an agent starts to give way to a neighbour, in radii summed.
constexpr float kSeparationReach = 0.6f;
constexpr float kSeparationWeight = 1.2f;
constexpr int kCollisionPasses = 4;
constexpr int kMaxGridCells = 256 * 256;

// The distance from p to the box, 0 inside.
float DistanceToBox(Vector2 p, const NavChange& b) {
    float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
    float dy = std::max({b.min.y - p.y, 0.0f, p.y - b.max.y});
    return std::sqrt(dx * dx + dy * dy);
}

// Whether the segment a → b meets the box (slabs).
bool SegmentMeetsBox(Vector2 a, Vector2 b, const NavChange& box) {
    float t0 = 0, t1 = 1;
    float pa[2] = {a.x, a.y}, d[2] = {b.x - a.x, b.y - a.y};
    float lo[2] = {box.min.x, box.min.y}, hi[2] = {box.max.x, box.max.y};
    for (int k = 0; k < 2; ++k) {
        if (std::fabs(d[k]) < 1e-12f) {
            if (pa[k] < lo[k] || pa[k] > hi[k]) return false;
            continue;
        }
        float u0 = (lo[k] - pa[k]) / d[k], u1 = (hi[k] - pa[k]) / d[k];
        if (u0 > u1) std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
        if (t0 > t1) return false;
    }
    return true;
}

// Mathf::Repeat(t, 360), the same value to the bit, for the angles a step turns through: in
// (-720, 720) the quotient t / 360 never rounds across a whole number, so comparisons tell its
// floor. The division and floor (a branchy sequence without SSE4.1) were a fifth of KeepOnMesh.
float Wrap360(float t) {
    if (!(std::fabs(t) > 1e-30f && t > -720.0f && t < 720.0f)) return Mathf::Repeat(t, 360.0f);
    float turns = t < -360.0f ? -2.0f : (t < 0.0f ? -1.0f : (t < 360.0f ? 0.0f : 1.0f));
    return Mathf::Clamp(t - turns * 360.0f, 0.0f, 360.0f);
}

// atan2(y, x) for a non-zero (x, y), to a few units in the last place: Cephes' single-precision
// arctangent (reduced to [0, tan(pi/8)], a polynomial of degree 9). It turns the facing only,
// which nothing else reads; libm's atan2f took 7 % of a step (1 000 agents).
float Atan2(float y, float x) {
    float ax = std::fabs(x), ay = std::fabs(y);
    bool steep = ay > ax;
    float t = steep ? ax / ay : ay / ax;  // in [0, 1]
    float base = 0;
    if (t > 0.414213562f) {
        base = Mathf::PI / 4;
        t = (t - 1) / (t + 1);
    }
    float z = t * t;
    float r = (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z -
               3.33329491539e-1f) *
                  z * t +
              t + base;
    if (steep) r = Mathf::PI / 2 - r;
    if (x < 0) r = Mathf::PI - r;
    return std::signbit(y) ? -r : r;
}

NavAgentParams Sanitised(NavAgentParams p) {
    auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    p.radius = std::max(0.0f, finite(p.radius, 0.5f));
    p.speed = std::max(0.0f, finite(p.speed, 0.0f));
    p.acceleration = std::max(0.0f, finite(p.acceleration, 0.0f));
    p.angularSpeed = std::max(0.0f, finite(p.angularSpeed, 0.0f));
    p.stoppingDistance = std::max(0.0f, finite(p.stoppingDistance, 0.0f));
    return p;
}

}  // namespace

// How hard an agent holds its ground against a push: one told to stand (or with nowhere to go)
// holds hardest, one under way less, and one that has arrived steps aside for those passing
// and walks back after.
int NavCrowd::Firmness(const Agent& a) {
    if (!a.hasPath || a.stopped) return 3;
    return a.arrived ? 1 : 2;
}

namespace {

// The share of an overlap an agent of firmness a gives way by against one of firmness b:
// b / (a + b), looked up instead of divided in every overlap pass.
struct ShareTable {
    float share[4][4] = {};
    constexpr ShareTable() {
        for (int a = 1; a < 4; ++a)
            for (int b = 1; b < 4; ++b)
                share[a][b] =
                    static_cast<float>(b) / (static_cast<float>(a) + static_cast<float>(b));
    }
};
constexpr ShareTable kShares;

}  // namespace

void NavCrowd::SetMesh(NavMesh* mesh) {
    mesh_ = mesh;
    OnMeshRebuilt();
}

void NavCrowd::OnObstaclesChanged(std::span<const NavChange> changed) {
    for (int id : active_) {
        Agent& a = agents_[id];
        a.layer = mesh_ ? mesh_->PrepareLayer(a.params.radius) : -1;
        // An agent always stands free (every step pushes it out), and an obstacle gone only
        // frees room: only one standing where an obstacle came can have to move.
        bool covered = false;
        float grow = a.params.radius + 2 * NavMesh::kTolerance;
        for (const NavChange& c : changed)
            covered =
                covered || (!c.opened && a.pos.x >= c.min.x - grow && a.pos.x <= c.max.x + grow &&
                            a.pos.y >= c.min.y - grow && a.pos.y <= c.max.y + grow);
        if (covered && a.layer >= 0 && mesh_->LayerUsable(a.layer)) {
            a.pos = mesh_->ClosestFreePoint(a.layer, a.pos);
        }
        if (!a.hasPath || a.replan) continue;
        for (const NavChange& c : changed) {
            if (Touches(a, c)) {
                a.replan = true;
                break;
            }
        }
    }
}

bool NavCrowd::Touches(const Agent& a, const NavChange& c) const {
    float grow = a.params.radius + 2 * NavMesh::kTolerance;
    NavChange box{c.min - Vector2(grow, grow), c.max + Vector2(grow, grow)};
    if (!c.opened) {
        // A box clear of the box round the way (and of where the agent stands) meets none of
        // its segments: most agents are told apart here, without a segment test. 1 000 agents
        // told of one fence: 68 -> 30 µs.
        if (box.max.x < std::min(a.pathMin.x, a.pos.x) ||
            box.min.x > std::max(a.pathMax.x, a.pos.x) ||
            box.max.y < std::min(a.pathMin.y, a.pos.y) ||
            box.min.y > std::max(a.pathMax.y, a.pos.y))
            return false;
        Vector2 from = a.pos;
        for (size_t k = static_cast<size_t>(a.next); k < a.corners.size(); ++k) {
            if (SegmentMeetsBox(from, a.corners[k], box)) return true;
            from = a.corners[k];
        }
        return false;
    }
    // An obstacle gone can only shorten a way that passes where it stood.
    if (a.status != NavMeshPathStatus::PathComplete) return true;
    float through = DistanceToBox(a.pos, box) + DistanceToBox(a.corners.back(), box);
    return through < Remaining(a) - 1e-3f;
}

void NavCrowd::OnMeshRebuilt() {
    for (int id : active_) {
        Agent& a = agents_[id];
        a.layer = mesh_ ? mesh_->PrepareLayer(a.params.radius) : -1;
        if (a.layer >= 0 && mesh_->LayerUsable(a.layer)) {
            a.pos = mesh_->ClosestFreePoint(a.layer, a.pos);
        }
        if (a.hasPath) a.replan = true;
    }
}

int NavCrowd::AddAgent(Vector2 position, const NavAgentParams& params) {
    int id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<int>(agents_.size());
        agents_.emplace_back();
        agents_.back().corners.reserve(16);
    }
    Agent& a = agents_[id];
    std::vector<Vector2> keep;
    keep.swap(a.corners);
    a = Agent();
    a.corners.swap(keep);
    a.corners.clear();
    a.used = true;
    a.params = Sanitised(params);
    a.layer = mesh_ ? mesh_->PrepareLayer(a.params.radius) : -1;
    a.pos = position;
    if (a.layer >= 0 && mesh_->LayerUsable(a.layer))
        a.pos = mesh_->ClosestFreePoint(a.layer, position);
    a.destination = a.pos;
    a.activeSlot = static_cast<int>(active_.size());
    active_.push_back(id);
    return id;
}

void NavCrowd::RemoveAgent(int id) {
    FLOORFALL_ASSERT(Valid(id), "NavCrowd: no agent has this id");
    if (!Valid(id)) return;
    Agent& a = agents_[id];
    a.used = false;
    a.hasPath = false;
    // Swap-remove: the last active agent takes the slot.
    int slot = a.activeSlot;
    active_[slot] = active_.back();
    agents_[active_[slot]].activeSlot = slot;
    active_.pop_back();
    a.activeSlot = -1;
    free_.push_back(id);
}

void NavCrowd::SetParams(int id, const NavAgentParams& params) {
    FLOORFALL_ASSERT(Valid(id), "NavCrowd: no agent has this id");
    Agent& a = agents_[id];
    NavAgentParams p = Sanitised(params);
    bool newRadius = std::fabs(p.radius - a.params.radius) > 1e-5f;
    a.params = p;
    if (newRadius && mesh_) {
        a.layer = mesh_->PrepareLayer(p.radius);
        if (mesh_->LayerUsable(a.layer)) a.pos = mesh_->ClosestFreePoint(a.layer, a.pos);
        if (a.hasPath) a.replan = true;
    }
}

void NavCrowd::Plan(Agent& a) {
    a.replan = false;
    a.arrived = a.queued = false;
    a.corners.clear();
    a.next = 0;
    if (a.layer < 0 || !mesh_->LayerUsable(a.layer)) {
        a.status = NavMeshPathStatus::PathInvalid;
        a.hasPath = false;
        return;
    }
    a.status = mesh_->FindPath(a.layer, a.pos, a.destination, a.corners, pathScratch_);
    a.hasPath = a.status != NavMeshPathStatus::PathInvalid && !a.corners.empty();
    a.next = a.corners.size() > 1 ? 1 : 0;
    if (!a.corners.empty()) {
        a.pathMin = a.pathMax = a.corners[0];
        for (Vector2 c : a.corners) {
            a.pathMin = {std::min(a.pathMin.x, c.x), std::min(a.pathMin.y, c.y)};
            a.pathMax = {std::max(a.pathMax.x, c.x), std::max(a.pathMax.y, c.y)};
        }
    }
}

bool NavCrowd::SetDestination(int id, Vector2 goal) {
    FLOORFALL_ASSERT(Valid(id), "NavCrowd: no agent has this id");
    Agent& a = agents_[id];
    if (!std::isfinite(goal.x) || !std::isfinite(goal.y)) return false;
    if (a.layer < 0 || !mesh_->LayerUsable(a.layer)) return false;
    a.destination = goal;
    Plan(a);
    return a.hasPath;
}

void NavCrowd::ResetPath(int id) {
    FLOORFALL_ASSERT(Valid(id), "NavCrowd: no agent has this id");
    Agent& a = agents_[id];
    a.hasPath = false;
    a.arrived = a.queued = false;
    a.replan = false;
    a.corners.clear();
    a.next = 0;
    a.status = NavMeshPathStatus::PathInvalid;
}

void NavCrowd::Warp(int id, Vector2 position) {
    FLOORFALL_ASSERT(Valid(id), "NavCrowd: no agent has this id");
    Agent& a = agents_[id];
    ResetPath(id);
    a.vel = a.desired = Vector2(0, 0);
    a.pos = position;
    if (a.layer >= 0 && mesh_->LayerUsable(a.layer))
        a.pos = mesh_->ClosestFreePoint(a.layer, position);
    a.destination = a.pos;
}

void NavCrowd::Move(int id, Vector2 position) {
    FLOORFALL_ASSERT(Valid(id), "NavCrowd: no agent has this id");
    Agent& a = agents_[id];
    a.pos = position;
    if (a.layer >= 0 && mesh_->LayerUsable(a.layer))
        a.pos = mesh_->ClosestFreePoint(a.layer, position);
    if (a.hasPath) Plan(a);
}

const Vector2* NavCrowd::Corners(int id, int& count) const {
    FLOORFALL_ASSERT(Valid(id), "NavCrowd: no agent has this id");
    const Agent& a = agents_[id];
    if (!a.hasPath) {
        count = 0;
        return nullptr;
    }
    count = static_cast<int>(a.corners.size()) - a.next;
    return a.corners.data() + a.next;
}

float NavCrowd::RemainingDistance(int id) const {
    FLOORFALL_ASSERT(Valid(id), "NavCrowd: no agent has this id");
    return Remaining(agents_[id]);
}

float NavCrowd::Remaining(const Agent& a) {
    if (!a.hasPath) return 0;
    float d = (a.corners[a.next] - a.pos).magnitude();
    for (size_t k = a.next + 1; k < a.corners.size(); ++k) {
        d += (a.corners[k] - a.corners[k - 1]).magnitude();
    }
    return d;
}

void NavCrowd::BuildGrid() {
    float maxR = 0;
    for (int id : active_)
        maxR = std::max(maxR, agents_[id].params.radius);
    cellSize_ = std::max(0.25f, maxR * 2 * (1 + kSeparationReach));
    Vector2 lo = mesh_ && mesh_->hasGround() ? mesh_->groundMin() : Vector2(-50, -50);
    Vector2 hi = mesh_ && mesh_->hasGround() ? mesh_->groundMax() : Vector2(50, 50);
    gridMin_ = lo;
    auto dims = [&]() {
        gridW_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cellSize_)));
        gridH_ = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / cellSize_)));
    };
    dims();
    while (static_cast<long>(gridW_) * gridH_ > kMaxGridCells) {
        cellSize_ *= 2;
        dims();
    }
    int cells = gridW_ * gridH_;
    cellStart_.assign(cells + 1, 0);
    agentCell_.resize(agents_.size());
    for (int id : active_) {
        const Agent& a = agents_[id];
        int cx = Mathf::Clamp(static_cast<int>((a.pos.x - gridMin_.x) / cellSize_), 0, gridW_ - 1);
        int cy = Mathf::Clamp(static_cast<int>((a.pos.y - gridMin_.y) / cellSize_), 0, gridH_ - 1);
        int c = cy * gridW_ + cx;
        agentCell_[id] = c;
        ++cellStart_[c];
    }
    for (int c = 1; c <= cells; ++c)
        cellStart_[c] += cellStart_[c - 1];
    size_t n = active_.size();
    slotAgent_.resize(n);
    slotCell_.resize(n);
    slotX_.resize(n);
    slotY_.resize(n);
    slotRadius_.resize(n);
    slotVel_.resize(n);
    slotStanding_.resize(n);
    slotFirmness_.resize(n);
    slotCorrection_.resize(n);
    slotNeighbours_.resize(n * kMaxNeighbours);
    slotNeighbourCount_.resize(n);
    slotDist_.resize(n * kMaxNeighbours);
    slotAway_.resize(n * kMaxNeighbours);
    slotWeight_.resize(n * kMaxNeighbours);
    for (int k = static_cast<int>(n) - 1; k >= 0; --k) {
        int id = active_[k];
        const Agent& a = agents_[id];
        int slot = --cellStart_[agentCell_[id]];
        slotAgent_[slot] = id;
        slotCell_[slot] = agentCell_[id];
        slotX_[slot] = a.pos.x;
        slotY_[slot] = a.pos.y;
        slotRadius_[slot] = a.params.radius;
        slotVel_[slot] = a.vel;
        slotStanding_[slot] = a.stopped || a.arrived || !a.hasPath;
    }
}

// Each pair is looked at once, from its lower slot, and entered in both lists with what steering
// needs of it (the way away and how much it counts), reckoned once for both: each is the other's
// negated. Lists keep the order entries come in; only a full list looks for its farthest entry.
void NavCrowd::FindNeighbours() {
    int n = static_cast<int>(slotAgent_.size());
    std::fill(slotNeighbourCount_.begin(), slotNeighbourCount_.end(), 0);
    auto enter = [&](int s, int k, float d2, Vector2 away, float weight) {
        size_t base = static_cast<size_t>(s) * kMaxNeighbours;
        int* out = &slotNeighbours_[base];
        float* dist = &slotDist_[base];
        Vector2* aways = &slotAway_[base];
        float* weights = &slotWeight_[base];
        int& count = slotNeighbourCount_[s];
        int slot = count;
        if (count == kMaxNeighbours) {
            // Full: the new one takes the place of the farthest, when nearer.
            slot = 0;
            for (int i = 1; i < kMaxNeighbours; ++i)
                if (dist[i] > dist[slot]) slot = i;
            if (d2 >= dist[slot]) return;
        } else {
            ++count;
        }
        dist[slot] = d2;
        out[slot] = k;
        aways[slot] = away;
        weights[slot] = weight;
    };
    for (int s = 0; s < n; ++s) {
        float px = slotX_[s], py = slotY_[s], pr = slotRadius_[s];
        // Cells are at least the widest reach across, so the cells next to its own hold every
        // agent in reach.
        int cell = slotCell_[s];
        int own = cell / gridW_, cx = cell - own * gridW_;
        int x0 = std::max(cx - 1, 0), x1 = std::min(cx + 1, gridW_ - 1);
        int y1 = std::min(own + 1, gridH_ - 1);
        // The cells x0..x1 of a row are consecutive, and so are their slots: one run per row.
        // Rows below hold lower slots only, and so does the own row before s.
        for (int cy = own; cy <= y1; ++cy) {
            int k = cy == own ? s + 1 : cellStart_[cy * gridW_ + x0];
            int end = cellStart_[cy * gridW_ + x1 + 1];
            while (k < end) {
                // Those in reach are picked without a branch (most of a window is out of reach,
                // and which is a guess the processor loses), then entered.
                constexpr int kBatch = 32;
                int picked[kBatch];
                int m = 0;
                for (int stop = std::min(end, k + kBatch); k < stop; ++k) {
                    float range = (pr + slotRadius_[k]) * (1 + kSeparationReach);
                    float dx = px - slotX_[k], dy = py - slotY_[k];
                    picked[m] = k;
                    m += dx * dx + dy * dy < range * range;
                }
                for (int i = 0; i < m; ++i) {
                    int j = picked[i];
                    float touch = pr + slotRadius_[j];
                    float range = touch * (1 + kSeparationReach);
                    Vector2 d(px - slotX_[j], py - slotY_[j]);
                    float d2 = d.sqrMagnitude();
                    // Steering gives way along `away`, by `weight` squared (nothing when the
                    // rounded distance is at the reach); on the same spot (away left 0) it
                    // picks a side by its own heading.
                    float dl = std::sqrt(d2);
                    Vector2 away = dl > 1e-5f ? d / dl : Vector2(0, 0);
                    float weight = dl >= range ? -1.0f
                                               : 1 - std::max(0.0f, dl - touch * 0.5f) /
                                                         (range - touch * 0.5f);
                    enter(s, j, d2, away, weight);
                    enter(j, s, d2, -away, weight);
                }
            }
        }
    }
}

void NavCrowd::Steer(int s, float dt) {
    Agent& a = agents_[slotAgent_[s]];
    a.desired = Vector2(0, 0);
    if (!a.hasPath || a.stopped || a.queued || a.layer < 0) return;
    int last = static_cast<int>(a.corners.size()) - 1;
    // Take the next corner as soon as it is in sight: a pushed agent keeps to the shortest way.
    while (a.next < last) {
        if ((a.corners[a.next] - a.pos).sqrMagnitude() < 1e-4f ||
            mesh_->SegmentFree(a.layer, a.pos, a.corners[a.next + 1], &a.sightHint)) {
            ++a.next;
        } else {
            break;
        }
    }
    if (!mesh_->SegmentFree(a.layer, a.pos, a.corners[a.next])) {
        // Pushed round a corner out of sight of the path: plan again from here.
        Plan(a);
        slotStanding_[s] = a.stopped || a.arrived || !a.hasPath;
        if (!a.hasPath) return;
        last = static_cast<int>(a.corners.size()) - 1;
    }
    Vector2 to = a.corners[a.next] - a.pos;
    float dist = to.magnitude();
    float speed = a.params.speed;
    if (a.next == last) {
        float left = std::max(0.0f, dist - a.params.stoppingDistance);
        if (a.arrived && left <= kArriveDistance) return;
        // Brake in time, counting in whole frames: slowing by a·dt a frame from k·a·dt covers
        // a·dt²·k(k+1)/2. Plan with part of the acceleration to spare, never step past the end.
        float step = kBrakingShare * a.params.acceleration * dt;
        if (step > 0) {
            float k = (std::sqrt(1 + 8 * left / (step * dt)) - 1) * 0.5f;
            speed = std::min(speed, k * step);
        }
        speed = std::min(speed, left / dt);
    }
    Vector2 dir = dist > 1e-6f ? to / dist : Vector2(0, 0);
    Vector2 want = dir * speed;

    // Give way to neighbours: away from each, and sideways round those standing in the way.
    Vector2 sep(0, 0);
    size_t base = static_cast<size_t>(s) * kMaxNeighbours;
    for (int k = 0; k < slotNeighbourCount_[s]; ++k) {
        int j = slotNeighbours_[base + k];
        float w = slotWeight_[base + k];
        if (w < 0) continue;
        Vector2 away = slotAway_[base + k];
        if (away.x == 0 && away.y == 0) away = Vector2(dir.y, -dir.x);
        sep += away * (w * w);
        if (Vector2::Dot(away, dir) < 0) {
            if (slotStanding_[j]) {
                // Slide past on the side the agent already leans to.
                Vector2 side(-dir.y, dir.x);
                if (Vector2::Cross(dir, -away) > 0) side = -side;
                sep += side * (w * 0.8f);
            } else if (Vector2::Dot(slotVel_[j], dir) < 0) {
                // Coming the other way: both keep right, so opposite streams pass in lanes
                // instead of pushing head on.
                sep += Vector2(dir.y, -dir.x) * (w * 0.8f);
            }
        }
    }
    want += sep * (a.params.speed * kSeparationWeight);
    float wl = want.magnitude();
    if (wl > speed && wl > 0) want = want * (speed / wl);
    a.desired = want;
}

void NavCrowd::Step(float dt) {
    if (!mesh_ || active_.empty()) return;
    if (!(dt > 0)) return;
    PlanPending();
    BuildGrid();
    // From here on agents go in grid order, so neighbours are near in memory too.
    int n = static_cast<int>(slotAgent_.size());
    FindNeighbours();
    for (int s = 0; s < n; ++s)
        Steer(s, dt);
    Accelerate(dt);
    SeparateOverlaps();
    KeepOnMesh(dt);
    UpdateArrivals(dt);
}

void NavCrowd::PlanPending() {
    for (int id : active_) {
        if (agents_[id].replan) Plan(agents_[id]);
    }
}

// Speeds up or brakes towards the wanted velocity, then moves.
void NavCrowd::Accelerate(float dt) {
    int n = static_cast<int>(slotAgent_.size());
    for (int s = 0; s < n; ++s) {
        Agent& a = agents_[slotAgent_[s]];
        Vector2 dv = a.desired - a.vel;
        float maxDv = a.params.acceleration * dt;
        float dl = dv.magnitude();
        if (dl > maxDv && dl > 0) dv = dv * (maxDv / dl);
        a.vel += dv;
        a.steered = a.vel.magnitude();
        a.stepStart = a.pos;
        a.pos += a.vel * dt;
        slotX_[s] = a.pos.x;
        slotY_[s] = a.pos.y;
        slotFirmness_[s] = Firmness(a);
    }
}

// Pulls overlapping agents apart, each giving way by the other's firmness. The passes work on
// the slots' copies of the positions; KeepOnMesh takes them back.
void NavCrowd::SeparateOverlaps() {
    int n = static_cast<int>(slotAgent_.size());
    for (int pass = 0; pass < kCollisionPasses; ++pass) {
        for (int s = 0; s < n; ++s) {
            const int* nb = &slotNeighbours_[static_cast<size_t>(s) * kMaxNeighbours];
            int count = slotNeighbourCount_[s];
            float ax = slotX_[s], ay = slotY_[s], ar = slotRadius_[s];
            const float* shares = kShares.share[slotFirmness_[s]];
            Vector2 disp(0, 0);
            // Every neighbour is reckoned, and one not overlapping adds nothing: whether one
            // overlaps is a coin toss in a crush, too dear a branch to guess.
            for (int k = 0; k < count; ++k) {
                int j = nb[k];
                Vector2 d(ax - slotX_[j], ay - slotY_[j]);
                float touch = ar + slotRadius_[j];
                float d2 = d.sqrMagnitude();
                float dl = std::sqrt(d2);
                float overlaps = static_cast<float>(d2 < touch * touch);
                float push = (touch - dl) * shares[slotFirmness_[j]] * overlaps;
                // Agents on the same spot part along a direction both agree on.
                Vector2 away =
                    dl > 1e-5f ? d / dl
                               : (slotAgent_[s] < slotAgent_[j] ? Vector2(1, 0) : Vector2(-1, 0));
                disp += away * push;
            }
            slotCorrection_[s] = disp;
        }
        bool moved = false;
        for (int s = 0; s < n; ++s) {
            Vector2 c = slotCorrection_[s];
            moved = moved || c.x != 0 || c.y != 0;
            slotX_[s] += c.x;
            slotY_[s] += c.y;
        }
        // A pass that moved nobody leaves the next with the same positions to reckon.
        if (!moved) break;
    }
}

// Pushes agents out of obstacles and off no ground, and takes as velocity what they really did.
void NavCrowd::KeepOnMesh(float dt) {
    int n = static_cast<int>(slotAgent_.size());
    for (int s = 0; s < n; ++s) {
        Agent& a = agents_[slotAgent_[s]];
        a.pos = Vector2(slotX_[s], slotY_[s]);
        if (a.layer >= 0 && mesh_->LayerUsable(a.layer)) a.pos = mesh_->PushOut(a.layer, a.pos);
        // The velocity is what the agent really did, pushes included, but a shove does not
        // launch it: no faster than it was going or may go.
        float cap = std::max(a.vel.magnitude(), a.params.speed);
        a.vel = (a.pos - a.stepStart) / dt;
        float sp = a.vel.magnitude();
        if (sp > cap && sp > 0) a.vel = a.vel * (cap / sp);
        if (sp > 0.05f && a.params.angularSpeed > 0) {
            float target = Atan2(a.vel.x, a.vel.y) * Mathf::Rad2Deg;
            float delta = Wrap360(target - a.yaw);  // Mathf::DeltaAngle(a.yaw, target)
            if (delta > 180.0f) delta -= 360.0f;
            float maxTurn = a.params.angularSpeed * dt;
            a.yaw = Wrap360(a.yaw + Mathf::Clamp(delta, -maxTurn, maxTurn));
        }
        a.desired = Vector2(0, 0);
    }
}

// Arrival: at the end of the path, or pressed against neighbours already resting at it.
void NavCrowd::UpdateArrivals(float dt) {
    int n = static_cast<int>(slotAgent_.size());
    for (int s = 0; s < n; ++s) {
        int id = slotAgent_[s];
        Agent& a = agents_[id];
        if (!a.hasPath || a.stopped) continue;
        const int* nb = &slotNeighbours_[static_cast<size_t>(s) * kMaxNeighbours];
        int count = slotNeighbourCount_[s];
        int last = static_cast<int>(a.corners.size()) - 1;
        Vector2 end = a.corners[last];
        float own = (end - a.pos).magnitude();
        float arriveAt = a.params.stoppingDistance + kArriveDistance;
        if (a.next == last && own <= arriveAt && a.steered <= a.params.acceleration * dt + 1e-4f) {
            // Slow enough to stand still next step.
            a.arrived = true;
            a.queued = false;
            continue;
        }
        // Nudged off the end by a neighbour: still arrived (walking back), so those queued
        // behind it stay put.
        if (a.arrived && !a.queued && own <= arriveAt + a.params.radius) continue;
        // Within a radius of the end and jostled there by others bound for it: it has the
        // spot, and the others queue behind it.
        if (a.next == last && own <= arriveAt + a.params.radius) {
            bool contested = false;
            for (int k = 0; k < count && !contested; ++k) {
                const Agent& b = agents_[slotAgent_[nb[k]]];
                float touch = (a.params.radius + b.params.radius) * 1.05f;
                contested = b.hasPath && (b.corners.back() - end).sqrMagnitude() <= touch * touch &&
                            (b.pos - a.pos).sqrMagnitude() <= touch * touch &&
                            (b.pos - end).sqrMagnitude() > own * own;
            }
            if (contested) {
                a.arrived = true;
                a.queued = false;
                continue;
            }
        }
        // Queue behind a neighbour that rests at the same end and is nearer to it along the way;
        // comparing distances along the paths keeps the queue free of loops.
        bool supported = false;
        float remaining = -1;
        for (int k = 0; k < count && !supported; ++k) {
            int j = slotAgent_[nb[k]];
            const Agent& b = agents_[j];
            if (!b.arrived || !b.hasPath) continue;
            float touch = a.params.radius + b.params.radius;
            if ((b.corners.back() - end).sqrMagnitude() > touch * touch) continue;
            if ((b.pos - a.pos).sqrMagnitude() > touch * touch * 1.3f) continue;
            if (remaining < 0) remaining = RemainingDistance(id);
            if (RemainingDistance(j) >= remaining) continue;
            supported = true;
        }
        a.arrived = a.queued = supported;
    }
}

}  // namespace engine
