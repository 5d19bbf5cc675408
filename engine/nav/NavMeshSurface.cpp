/*
 * Lays a flat navigation ground in the plane of its object, cuts the obstacles among its children
 * out of it, and moves a crowd of agents over it. Changes only mark the surface dirty; the rebuild
 * waits for the next navigation step or the next search for a surface. A build hands ground,
 * obstacles and agent radius to the mesh, then tells the crowd which areas changed. Each step
 * copies agents into the crowd, advances it and copies the results back. Conversions between world
 * and surface space read a cached placement, so CachePlacement has to run first whenever the
 * object may have moved.
 */
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/assets/Settings.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSettings.h"

namespace engine {

namespace {

// Enabled surfaces in the order they were enabled. The hook is registered on first use, and
// running it empties the list.
std::vector<NavMeshSurface*>& Surfaces() {
    static std::vector<NavMeshSurface*> surfaces;
    static ResetHook hook([] { surfaces.clear(); });
    return surfaces;
}

// > 0 when o → a → b turns counter-clockwise.
float Turn(Vector2 o, Vector2 a, Vector2 b) {
    return Vector2::Cross(a - o, b - o);
}

// The convex hull of pts, counter-clockwise, in place (monotone chain); hull is scratch.
void ConvexHull(std::vector<Vector2>& pts, std::vector<Vector2>& hull) {
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return;
    // Both chains together push fewer than 2n points, so the writes below stay in bounds.
    hull.resize(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Turn(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The upper chain runs back from the last point; t keeps it from popping the lower chain it
    // starts on.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Turn(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0)
            --k;
        hull[k++] = pts[i - 1];
    }
    // The upper chain ends on the first point again, so the last entry is dropped: a square leaves
    // k at 5 and keeps 4.
    hull.resize(k - 1);
    pts.swap(hull);
}

void CheckGround(const std::vector<Vector2>& outline) {
    NavMesh probe;
    probe.SetGround(outline);  // throws std::invalid_argument on a bad outline
}

}  // namespace

void NavMeshSurface::SetSize(Vector2 size) {
    // Written as a negated test so that NaN is refused too; the sum is not finite when either side
    // is infinite.
    if (!(size.x > 0 && size.y > 0) || !std::isfinite(size.x + size.y)) {
        throw std::invalid_argument("NavMeshSurface: the ground size must be greater than 0");
    }
    size_ = size;
    groundChanged_ = true;
    MarkDirty();
}

void NavMeshSurface::SetCenter(Vector2 center) {
    center_ = center;
    groundChanged_ = true;
    MarkDirty();
}

void NavMeshSurface::SetOutline(std::vector<Vector2> outline) {
    // Checked before anything is assigned, so a refused outline leaves the surface as it was. An
    // empty one goes back to the rectangle of size and center.
    if (!outline.empty()) CheckGround(outline);
    outline_ = std::move(outline);
    groundChanged_ = true;
    MarkDirty();
}

void NavMeshSurface::SetAgentRadius(float radius) {
    if (!(radius >= 0) || !std::isfinite(radius)) {
        throw std::invalid_argument("NavMeshSurface: the agent radius must be 0 or more");
    }
    agentRadius_ = radius;
    // Every grown outline depends on the radius, so agents are told of a full rebuild rather than
    // of single boxes.
    groundChanged_ = true;
    MarkDirty();
}

// Takes position and rotation but no scale, so lengths on the surface are world lengths.
void NavMeshSurface::CachePlacement() {
    placePos_ = transform()->position();
    placeRot_ = transform()->rotation();
}

Vector2 NavMeshSurface::ToLocal(Vector3 world) const {
    Vector3 l = Quaternion::Inverse(placeRot_) * (world - placePos_);
    return {l.x, l.z};
}

Vector3 NavMeshSurface::ToWorld(Vector2 local) const {
    return placePos_ + placeRot_ * Vector3(local.x, 0, local.y);
}

Vector3 NavMeshSurface::DirectionToWorld(Vector2 local) const {
    return placeRot_ * Vector3(local.x, 0, local.y);
}

float NavMeshSurface::YawToLocal(Quaternion world) const {
    Vector3 f = Quaternion::Inverse(placeRot_) * (world * Vector3::forward());
    // A heading along the surface's up axis has no direction in the plane; it counts as yaw 0.
    if (f.x * f.x + f.z * f.z < 1e-10f) return 0;
    // Measured from z towards x: facing +x gives 90, and facing -x gives -90, which wraps to 270.
    return Mathf::Repeat(std::atan2(f.x, f.z) * Mathf::Rad2Deg, 360.0f);
}

Quaternion NavMeshSurface::YawToWorld(float yaw) const {
    return placeRot_ * Quaternion::Euler(0, yaw, 0);
}

// 0 on the ground, otherwise the distance to its nearest edge; height above the plane is ignored,
// and so are obstacles. On a 10 x 10 ground around the origin, (8, 9) clamps to the corner (5, 5)
// and gives 5. Without ground it is infinity, which FindFor never picks.
float NavMeshSurface::DistanceToGround(Vector3 world) {
    EnsureBuilt();
    CachePlacement();
    std::span<const Vector2> g = mesh_.Ground();
    if (g.size() < 3) return std::numeric_limits<float>::infinity();
    Vector2 p = ToLocal(world);
    float outside = 0;
    bool inside = true;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < g.size(); ++i) {
        Vector2 a = g[i], b = g[(i + 1) % g.size()], e = b - a;
        // Relies on a counter-clockwise outline: a point to the right of one edge is outside.
        if (Turn(a, b, p) < 0) inside = false;
        float t = Mathf::Clamp01(((p.x - a.x) * e.x + (p.y - a.y) * e.y) / e.sqrMagnitude());
        best = std::min(best, (a + e * t - p).magnitude());
    }
    if (!inside) outside = best;
    return outside;
}

void NavMeshSurface::EnsureBuilt() {
    // With buildOnEnable off, nothing is built until the first explicit BuildNavMesh; after that,
    // changes rebuild as usual.
    if (dirty_ && (buildOnEnable || built_)) BuildNavMesh();
}

void NavMeshSurface::BuildNavMesh() {
    // Comes first because the footprints are projected with this placement.
    CachePlacement();
    mesh_.Clear();
    try {
        if (!outline_.empty()) {
            mesh_.SetGround(outline_);
        } else {
            mesh_.SetGroundRect(center_, size_);
        }
    } catch (const std::invalid_argument& e) {
        // The mesh was cleared above, so a refused ground leaves the surface without any. The
        // build still finishes and clears dirty_, so the error is not logged again at every step.
        Log::Error(std::string("NavMeshSurface '") + gameObject()->name + "': " + e.what());
    }
    CollectObstacles();
    mesh_.PrepareLayer(agentRadius_);
    built_ = true;
    dirty_ = false;
    TellAgents();
}

// Adds the footprints of the active obstacles, noting a key and a box for each.
void NavMeshSurface::CollectObstacles() {
    keys_.clear();
    boxes_.clear();
    obstacles_.clear();
    gameObject()->GetComponentsInChildren<NavMeshObstacle>(obstacles_);
    for (NavMeshObstacle* o : obstacles_) {
        if (!o->isActiveAndEnabled()) continue;
        o->WorldFootprint(footprint_);
        projected_.clear();
        for (Vector3 p : footprint_)
            projected_.push_back(ToLocal(p));
        ConvexHull(projected_, hull_);
        try {
            mesh_.AddObstacle(projected_);
        } catch (const std::invalid_argument& e) {
            // A footprint with no area (a flat sign seen edge-on) blocks nothing.
            Log::Warning(std::string("NavMeshObstacle '") + o->gameObject()->name +
                         "' is left out: " + e.what());
            // Skipping here keeps keys_ and boxes_ to the obstacles the mesh took.
            continue;
        }
        NavChange box{projected_[0], projected_[0]};
        for (Vector2 p : projected_) {
            box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
            box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
        }
        // The second value indexes boxes_, so a box is still found once the keys are sorted.
        keys_.emplace_back(OutlineKey(projected_), static_cast<int>(boxes_.size()));
        boxes_.push_back(box);
    }
    // TellAgents merges this list with the last build's and needs both in key order.
    std::sort(keys_.begin(), keys_.end());
}

// Tells the crowd what changed since the last build: everything when the ground did, otherwise
// the boxes of the obstacles that came, went or moved, so only agents whose way they touch plan
// again.
void NavMeshSurface::TellAgents() {
    if (groundChanged_) {
        groundChanged_ = false;
        crowd_.OnMeshRebuilt();
    } else {
        changes_.clear();
        size_t i = 0, j = 0;
        // Equal keys cancel one for one. Built keys 3, 7, 9 against new 3, 8, 9 report the box of
        // 7 as opened and the box of 8 as a newcomer. A moved obstacle shows up as both: its old
        // box opened, its new one filled.
        while (i < builtKeys_.size() || j < keys_.size()) {
            if (j == keys_.size() ||
                (i < builtKeys_.size() && builtKeys_[i].first < keys_[j].first)) {
                changes_.push_back(builtBoxes_[builtKeys_[i++].second]);
                changes_.back().opened = true;
            } else if (i == builtKeys_.size() || keys_[j].first < builtKeys_[i].first) {
                changes_.push_back(boxes_[keys_[j++].second]);
            } else {
                ++i;
                ++j;
            }
        }
        crowd_.OnObstaclesChanged(changes_);
    }
    // Keys and boxes are swapped together, since the keys index the boxes.
    builtKeys_.swap(keys_);
    builtBoxes_.swap(boxes_);
}

int NavMeshSurface::Attach(NavMeshAgent* agent, Vector2 local, const NavAgentParams& params) {
    int id = crowd_.AddAgent(local, params);
    // The crowd's id doubles as the index into agents_; slots without an agent hold null and are
    // skipped.
    if (id >= static_cast<int>(agents_.size())) agents_.resize(id + 1, nullptr);
    agents_[id] = agent;
    return id;
}

void NavMeshSurface::Detach(int id) {
    crowd_.RemoveAgent(id);
    if (id >= 0 && id < static_cast<int>(agents_.size())) agents_[id] = nullptr;
}

// All agents are read in before the crowd moves and written out only afterwards, so none is
// simulated against a half-updated crowd.
void NavMeshSurface::Step(float dt) {
    for (NavMeshAgent* a : agents_) {
        if (a) a->SyncIn();
    }
    crowd_.Step(dt);
    for (NavMeshAgent* a : agents_) {
        if (a) a->SyncOut();
    }
}

NavMeshSurface* NavMeshSurface::FindFor(Vector3 world) {
    NavMeshSurface* best = nullptr;
    float bestD = std::numeric_limits<float>::infinity();
    for (NavMeshSurface* s : Surfaces()) {
        if (!s->isActiveAndEnabled()) continue;
        float d = s->DistanceToGround(world);
        // Strictly nearer wins, so where grounds overlap, the surface enabled first is taken.
        if (d < bestD) {
            bestD = d;
            best = s;
        }
    }
    return best;
}

void NavMeshSurface::StepAll() {
    // Waiting agents are attached first so that they take part in this step.
    NavMeshAgent::AttachPending();
    float dt = Time::deltaTime();
    for (NavMeshSurface* s : Surfaces()) {
        s->EnsureBuilt();
        // The object can move without making the surface dirty, so the placement is read again at
        // every step.
        s->CachePlacement();
        s->Step(dt);
    }
}

void NavMeshSurface::OnEnable() {
    Surfaces().push_back(this);
    dirty_ = true;
    groundChanged_ = true;
    App::AddStageHandler(FrameStage::Navigation, &NavMeshSurface::StepAll);
}

void NavMeshSurface::OnDisable() {
    auto& all = Surfaces();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    for (size_t id = 0; id < agents_.size(); ++id) {
        NavMeshAgent* a = agents_[id];
        if (!a) continue;
        // The agent leaves the crowd before it is told that its surface is gone; agents_ is
        // emptied once the loop has finished.
        crowd_.RemoveAgent(static_cast<int>(id));
        a->SurfaceGone();
    }
    agents_.clear();
    dirty_ = true;
}

void NavMeshSurface::Load(const Settings& s) {
    Vector2 size = ReadNavPlaneVector(s, "size", size_);
    if (!(size.x > 0 && size.y > 0) || !std::isfinite(size.x + size.y)) {
        s.Fail("size", "expected a ground size greater than 0");
    }
    size_ = size;
    center_ = ReadNavPlaneVector(s, "center", center_);
    // Settings that are absent keep their present values, so an outline set earlier stays when
    // none is given.
    if (s.Has("outline")) {
        std::vector<Vector2> outline = ReadNavOutline(s, "outline");
        try {
            CheckGround(outline);
        } catch (const std::invalid_argument& e) {
            s.Fail("outline", e.what());
        }
        outline_ = std::move(outline);
    }
    float r = s.Float("agentRadius", agentRadius_);
    if (!(r >= 0) || !std::isfinite(r)) s.Fail("agentRadius", "expected a radius of 0 or more");
    agentRadius_ = r;
    buildOnEnable = s.Bool("buildOnEnable", buildOnEnable);
    dirty_ = true;
    groundChanged_ = true;
}

void NavMeshSurface::Save(nlohmann::json& out) const {
    out["size"] = {size_.x, size_.y};
    out["center"] = {center_.x, center_.y};
    // Left out when empty, because Load refuses an outline without points.
    if (!outline_.empty()) {
        nlohmann::json pts = nlohmann::json::array();
        for (Vector2 p : outline_)
            pts.push_back({p.x, p.y});
        out["outline"] = pts;
    }
    out["agentRadius"] = agentRadius_;
    out["buildOnEnable"] = buildOnEnable;
}

}  // namespace engine
