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
float NavCrowd::Firmness(const Agent& a) {
    if (!a.hasPath || a.stopped) return 3;
    return a.arrived ? 1.0f : 2.0f;
}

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
    cellAgents_.resize(active_.size());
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
    cellPos_.resize(active_.size());
    cellRadius_.resize(active_.size());
    for (int k = static_cast<int>(active_.size()) - 1; k >= 0; --k) {
        int id = active_[k];
        int slot = --cellStart_[agentCell_[id]];
        cellAgents_[slot] = id;
        cellPos_[slot] = agents_[id].pos;
        cellRadius_[slot] = agents_[id].params.radius;
    }
}

void NavCrowd::FindNeighbours(int id) {
    Agent& a = agents_[id];
    float reach = cellSize_;
    int x0 =
        Mathf::Clamp(static_cast<int>((a.pos.x - reach - gridMin_.x) / cellSize_), 0, gridW_ - 1);
    int x1 =
        Mathf::Clamp(static_cast<int>((a.pos.x + reach - gridMin_.x) / cellSize_), 0, gridW_ - 1);
    int y0 =
        Mathf::Clamp(static_cast<int>((a.pos.y - reach - gridMin_.y) / cellSize_), 0, gridH_ - 1);
    int y1 =
        Mathf::Clamp(static_cast<int>((a.pos.y + reach - gridMin_.y) / cellSize_), 0, gridH_ - 1);
    float dist[kMaxNeighbours];
    int n = 0;
    for (int cy = y0; cy <= y1; ++cy) {
        for (int cx = x0; cx <= x1; ++cx) {
            int c = cy * gridW_ + cx;
            for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
                int j = cellAgents_[k];
                if (j == id) continue;
                float range = (a.params.radius + cellRadius_[k]) * (1 + kSeparationReach);
                float d2 = (cellPos_[k] - a.pos).sqrMagnitude();
                if (d2 >= range * range) continue;
                if (n == kMaxNeighbours && d2 >= dist[n - 1]) continue;
                int slot = n < kMaxNeighbours ? n++ : n - 1;
                while (slot > 0 && dist[slot - 1] > d2) {
                    dist[slot] = dist[slot - 1];
                    a.neighbours[slot] = a.neighbours[slot - 1];
                    --slot;
                }
                dist[slot] = d2;
                a.neighbours[slot] = j;
            }
        }
    }
    a.neighbourCount = n;
}

void NavCrowd::Steer(Agent& a, float dt) {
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
    for (int k = 0; k < a.neighbourCount; ++k) {
        const Agent& b = agents_[a.neighbours[k]];
        Vector2 d = a.pos - b.pos;
        float dl = d.magnitude();
        float touch = a.params.radius + b.params.radius;
        float range = touch * (1 + kSeparationReach);
        if (dl >= range) continue;
        Vector2 away = dl > 1e-5f ? d / dl : Vector2(dir.y, -dir.x);
        float w = 1 - std::max(0.0f, dl - touch * 0.5f) / (range - touch * 0.5f);
        sep += away * (w * w);
        bool standing = b.stopped || b.arrived || !b.hasPath;
        if (Vector2::Dot(away, dir) < 0) {
            if (standing) {
                // Slide past on the side the agent already leans to.
                Vector2 side(-dir.y, dir.x);
                if (Vector2::Cross(dir, -away) > 0) side = -side;
                sep += side * (w * 0.8f);
            } else if (Vector2::Dot(b.vel, dir) < 0) {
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
    for (int id : cellAgents_)
        FindNeighbours(id);
    for (int id : cellAgents_)
        Steer(agents_[id], dt);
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
    for (int id : cellAgents_) {
        Agent& a = agents_[id];
        Vector2 dv = a.desired - a.vel;
        float maxDv = a.params.acceleration * dt;
        float dl = dv.magnitude();
        if (dl > maxDv && dl > 0) dv = dv * (maxDv / dl);
        a.vel += dv;
        a.steered = a.vel.magnitude();
        a.stepStart = a.pos;
        a.pos += a.vel * dt;
    }
}

// Pulls overlapping agents apart, each giving way by the other's firmness.
void NavCrowd::SeparateOverlaps() {
    for (int pass = 0; pass < kCollisionPasses; ++pass) {
        for (int id : cellAgents_) {
            Agent& a = agents_[id];
            float aHolds = Firmness(a);
            Vector2 disp(0, 0);
            for (int k = 0; k < a.neighbourCount; ++k) {
                const Agent& b = agents_[a.neighbours[k]];
                Vector2 d = a.pos - b.pos;
                float touch = a.params.radius + b.params.radius;
                float d2 = d.sqrMagnitude();
                if (d2 >= touch * touch) continue;
                float bHolds = Firmness(b);
                float share = bHolds / (aHolds + bHolds);
                float dl = std::sqrt(d2);
                // Agents on the same spot part along a direction both agree on.
                Vector2 away = dl > 1e-5f ? d / dl : (&a < &b ? Vector2(1, 0) : Vector2(-1, 0));
                disp += away * ((touch - dl) * share);
            }
            a.correction = disp;
        }
        for (int id : cellAgents_)
            agents_[id].pos += agents_[id].correction;
    }
}

// Pushes agents out of obstacles and off no ground, and takes as velocity what they really did.
void NavCrowd::KeepOnMesh(float dt) {
    for (int id : cellAgents_) {
        Agent& a = agents_[id];
        if (a.layer >= 0 && mesh_->LayerUsable(a.layer)) a.pos = mesh_->PushOut(a.layer, a.pos);
        // The velocity is what the agent really did, pushes included, but a shove does not
        // launch it: no faster than it was going or may go.
        float cap = std::max(a.vel.magnitude(), a.params.speed);
        a.vel = (a.pos - a.stepStart) / dt;
        float sp = a.vel.magnitude();
        if (sp > cap && sp > 0) a.vel = a.vel * (cap / sp);
        if (sp > 0.05f && a.params.angularSpeed > 0) {
            float target = std::atan2(a.vel.x, a.vel.y) * Mathf::Rad2Deg;
            float delta = Mathf::DeltaAngle(a.yaw, target);
            float maxTurn = a.params.angularSpeed * dt;
            a.yaw = Mathf::Repeat(a.yaw + Mathf::Clamp(delta, -maxTurn, maxTurn), 360.0f);
        }
        a.desired = Vector2(0, 0);
    }
}

// Arrival: at the end of the path, or pressed against neighbours already resting at it.
void NavCrowd::UpdateArrivals(float dt) {
    for (int id : cellAgents_) {
        Agent& a = agents_[id];
        if (!a.hasPath || a.stopped) continue;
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
            for (int k = 0; k < a.neighbourCount && !contested; ++k) {
                const Agent& b = agents_[a.neighbours[k]];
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
        for (int k = 0; k < a.neighbourCount && !supported; ++k) {
            int j = a.neighbours[k];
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
