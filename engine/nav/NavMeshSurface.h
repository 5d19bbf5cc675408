#pragma once
// The walkable ground of a level and the agents walking it. The ground lies on the y = 0 plane of
// this object's own space, so it moves (and turns) with the object: a level that slides carries
// its ground, its obstacles and its agents along. Obstacles are the NavMeshObstacle components on
// this object and its active children.
//
// Template settings (all optional):
//   "size":    [x, z] or [x, y, z]  the ground rectangle (default [20, 20]; y is ignored)
//   "center":  [x, z] or [x, y, z]  its centre (default [0, 0])
//   "outline": [[x, z], ...]  a convex ground outline instead of the rectangle
//   "agentRadius": 0.5        the agent radius prepared when the ground is built; agents of
//                             other radii get their own grown copy on first use
//   "buildOnEnable": true     build when enabled (otherwise at the first BuildNavMesh() or the
//                             first agent query)
// Distances are in world units: the object's scale is not applied to the ground.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;

class NavMeshSurface : public Component {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);
    Vector2 center() const { return center_; }
    void SetCenter(Vector2 center);
    const std::vector<Vector2>& outline() const { return outline_; }
    // An empty outline means the rectangle.
    void SetOutline(std::vector<Vector2> outline);
    float agentRadius() const { return agentRadius_; }
    void SetAgentRadius(float radius);
    bool buildOnEnable = true;

    // Collects ground and obstacles as they stand now and builds the paths' graph; agents on
    // this surface plan their paths again. A level calls this when it is entered.
    void BuildNavMesh();
    // Asks for a rebuild at the next navigation step (or the next query, if sooner).
    void MarkDirty() { dirty_ = true; }
    bool built() const { return built_ && !dirty_; }

    NavMesh& navMesh() { return mesh_; }
    NavCrowd& crowd() { return crowd_; }
    // Between world space and the ground's plane (x, z of this object's space).
    Vector2 ToLocal(Vector3 world) const;
    Vector3 ToWorld(Vector2 local) const;
    Vector3 DirectionToWorld(Vector2 local) const;
    // The y rotation in the plane of a world rotation, and back.
    float YawToLocal(Quaternion world) const;
    Quaternion YawToWorld(float yaw) const;
    // How far a world point lies from this ground (0 on it).
    float DistanceToGround(Vector3 world);

    // The surface a world point belongs to: one whose ground holds it, else the nearest.
    static NavMeshSurface* FindFor(Vector3 world);
    // The navigation stage: builds what is dirty, then steps every surface's agents.
    static void StepAll();

    void OnEnable() override;
    void OnDisable() override;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    friend class NavMeshAgent;
    void EnsureBuilt();
    void CollectObstacles();
    void TellAgents();
    void CachePlacement();
    void Step(float dt);
    int Attach(NavMeshAgent* agent, Vector2 local, const NavAgentParams& params);
    void Detach(int id);

    Vector2 size_{20, 20};
    Vector2 center_;
    std::vector<Vector2> outline_;
    float agentRadius_ = 0.5f;
    bool dirty_ = true, built_ = false;
    // Set when the ground itself changed: every agent plans again, not only those whose way an
    // obstacle change touches.
    bool groundChanged_ = true;
    NavMesh mesh_;
    NavCrowd crowd_{&mesh_};
    std::vector<NavMeshAgent*> agents_;  // by crowd id
    Vector3 placePos_;
    Quaternion placeRot_ = Quaternion::identity();
    // Reused by every build.
    std::vector<NavMeshObstacle*> obstacles_;
    std::vector<Vector3> footprint_;
    std::vector<Vector2> projected_, hull_;
    // The obstacles of the last build and of this one, by a key of their outline (sorted, with
    // the index of their box), to find what changed between the two.
    std::vector<std::pair<std::uint64_t, int>> builtKeys_, keys_;
    std::vector<NavChange> builtBoxes_, boxes_, changes_;
};

}  // namespace engine
