#pragma once
// Marks a child of a navigation surface as something agents walk around: a box (the building, a
// prop) or a convex outline. What counts is its footprint on the surface's ground.
//
// Template settings (all optional):
//   "size":    [x, y, z]   box size in the object's own space (default [1, 1, 1])
//   "center":  [x, y, z]   box centre in the object's own space (default [0, 0, 0])
//   "outline": [[x, z], ...]  a convex outline in the object's own x/z plane instead of the box
// The footprint follows the object's transform (position, turn, scale) as it stands when the
// surface is built. Enabling or disabling an obstacle rebuilds its surface at the next
// navigation step.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class NavMeshSurface;

class NavMeshObstacle : public Component {
public:
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    const std::vector<Vector2>& outline() const { return outline_; }
    // An empty outline means the box.
    void SetOutline(std::vector<Vector2> outline);

    // The footprint in world space, on the plane through the object (x, z of each point).
    void WorldFootprint(std::vector<Vector3>& out) const;

    void OnEnable() override;
    void OnDisable() override;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    void Changed();

    Vector3 size_{1, 1, 1};
    Vector3 center_;
    std::vector<Vector2> outline_;
};

}  // namespace engine
