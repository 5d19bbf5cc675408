#pragma once
// Walks its object across the navigation surface it stands on: plans the shortest way to a
// destination, speeds up to its speed, turns towards where it goes, brakes and stops at the end,
// and keeps clear of the other agents. Agents move in the navigation stage of the frame.
//
// Template settings (all optional; defaults in brackets):
//   "speed" [3.5], "angularSpeed" [120, degrees per second], "acceleration" [8],
//   "radius" [0.5], "height" [2], "stoppingDistance" [0],
//   "updatePosition" [true], "updateRotation" [true]
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class NavMeshSurface;

class NavMeshAgent : public Component {
public:
    float speed() const { return params_.speed; }
    void SetSpeed(float v);
    float angularSpeed() const { return params_.angularSpeed; }
    void SetAngularSpeed(float v);
    float acceleration() const { return params_.acceleration; }
    void SetAcceleration(float v);
    float radius() const { return params_.radius; }
    void SetRadius(float v);
    float height() const { return height_; }
    void SetHeight(float v);
    float stoppingDistance() const { return params_.stoppingDistance; }
    void SetStoppingDistance(float v);
    // Whether the simulation moves and turns the object; when off, nextPosition() still moves.
    bool updatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool v);
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool v) { updateRotation_ = v; }

    // Plans the way to target (the nearest reachable point when it cannot be reached). False
    // when the agent is disabled or stands on no surface.
    bool SetDestination(Vector3 target);
    // Where the agent was last sent, in world space; where it stands when it has no path.
    Vector3 destination() const;
    bool isStopped() const { return stopped_; }
    // A stopped agent brakes and waits, keeping its path; resuming walks on along it.
    void SetIsStopped(bool stopped);
    void ResetPath();

    Vector3 velocity() const;
    // Where the simulation has the agent, in world space.
    Vector3 nextPosition() const;
    // Moves the simulated position (kept on the surface) without dropping the path.
    void SetNextPosition(Vector3 position);
    // Puts the agent at position (the nearest free point), dropping its path and speed. False
    // when there is no surface to stand on.
    bool Warp(Vector3 position);

    // Along the path from where the agent is to where the path ends; 0 without a path.
    float remainingDistance() const;
    bool hasPath() const;
    // Paths are planned at once; only a rebuilt surface leaves them to its next step.
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    bool isOnNavMesh() const { return surface_ != nullptr; }
    // The current path: world corners from the agent's position to the end of the path.
    const NavMeshPath& path() const;
    NavMeshSurface* surface() const { return surface_; }

    void OnEnable() override;
    void OnDisable() override;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    friend class NavMeshSurface;
    bool TryAttach();
    void Detach();
    void PushParams();
    void SyncIn();
    void SyncOut();
    void SurfaceGone();
    static void AttachPending();

    NavAgentParams params_;
    float height_ = 2;
    bool updatePosition_ = true, updateRotation_ = true, stopped_ = false;
    NavMeshSurface* surface_ = nullptr;
    int id_ = -1;
    Vector2 written_;  // the surface-local position last given to the transform
    bool pending_ = false;
    mutable NavMeshPath path_;
};

}  // namespace engine
