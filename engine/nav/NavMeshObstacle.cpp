/*
 * Describes something agents walk around, as a box or a convex outline in the object's own space,
 * and hands its footprint to the surface above it. Setters, enabling and disabling go through
 * Changed, which only marks that surface dirty. When the surface rebuilds, it calls WorldFootprint
 * and projects the points onto its ground.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/Settings.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSettings.h"

namespace engine {

void NavMeshObstacle::SetSize(Vector3 size) {
    // A negative size is mirrored here, so (-2, 1, 1) becomes (2, 1, 1), while Load refuses it.
    size_ = Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z));
    Changed();
}

void NavMeshObstacle::SetCenter(Vector3 center) {
    center_ = center;
    Changed();
}

void NavMeshObstacle::SetOutline(std::vector<Vector2> outline) {
    if (!outline.empty()) {
        // The outline is tried on a throwaway mesh first, so a bad one throws before outline_ is
        // touched.
        NavMesh probe;
        probe.AddObstacle(outline);  // throws std::invalid_argument on a bad outline
    }
    outline_ = std::move(outline);
    Changed();
}

// The outline takes only its height from center_; the centre's x and z shift the box alone.
void NavMeshObstacle::WorldFootprint(std::vector<Vector3>& out) const {
    out.clear();
    const Transform* t = transform();
    if (!outline_.empty()) {
        for (Vector2 p : outline_)
            out.push_back(t->TransformPoint({p.x, center_.y, p.y}));
        return;
    }
    // All eight corners: a tilted box still casts its whole shadow on the ground.
    Vector3 h = size_ * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks a side on one axis: with size (2, 4, 6), i = 5 gives (1, -2, 3) from
        // the centre.
        Vector3 c(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        out.push_back(t->TransformPoint(center_ + c));
    }
}

void NavMeshObstacle::Changed() {
    // Without a game object there is no hierarchy to search. Moving the transform does not come
    // through here, so a new position counts only at the next build.
    if (!gameObject()) return;
    if (NavMeshSurface* s = gameObject()->GetComponentInParent<NavMeshSurface>()) s->MarkDirty();
}

void NavMeshObstacle::OnEnable() {
    Changed();
}
void NavMeshObstacle::OnDisable() {
    Changed();
}

void NavMeshObstacle::Load(const Settings& s) {
    Vector3 size = s.Vec3("size", size_);
    // Written as a negated test so that NaN fails as well; a size of 0 passes.
    if (!(size.x >= 0 && size.y >= 0 && size.z >= 0) || !std::isfinite(size.x + size.y + size.z)) {
        s.Fail("size", "expected sizes of 0 or more");
    }
    size_ = size;
    center_ = s.Vec3("center", center_);
    if (s.Has("outline")) {
        std::vector<Vector2> outline = ReadNavOutline(s, "outline");
        try {
            NavMesh probe;
            probe.AddObstacle(outline);
        } catch (const std::invalid_argument& e) {
            s.Fail("outline", e.what());
        }
        outline_ = std::move(outline);
    }
}

void NavMeshObstacle::Save(nlohmann::json& out) const {
    out["size"] = {size_.x, size_.y, size_.z};
    out["center"] = {center_.x, center_.y, center_.z};
    if (!outline_.empty()) {
        nlohmann::json pts = nlohmann::json::array();
        for (Vector2 p : outline_)
            pts.push_back({p.x, p.y});
        out["outline"] = pts;
    }
}

}  // namespace engine
