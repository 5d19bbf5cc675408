/*
 * Couples an object's transform to an agent simulated by the crowd of a surface. The settings live
 * here and are pushed to the crowd, while position, yaw, velocity and path are read back from it
 * and converted from the surface's plane to the world. TryAttach finds the surface by the object's
 * position; an agent that finds none waits in a shared list that AttachPending retries. SyncIn
 * carries outside moves of the object into the crowd and SyncOut writes the simulated result back,
 * with written_ remembering the last known position between them. id_ has a meaning only while
 * surface_ is set.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

namespace {

// Enabled agents that found no surface yet; each navigation step tries them again.
std::vector<NavMeshAgent*>& Pending() {
    static std::vector<NavMeshAgent*> pending;
    static ResetHook hook([] { pending.clear(); });
    return pending;
}

// A setting that must be a finite number of 0 or more; anything else keeps the old value.
bool Acceptable(float v, const char* what) {
    // The isfinite test is what stops infinity, which would pass v >= 0.
    if (std::isfinite(v) && v >= 0) return true;
    Log::Warning(std::string("NavMeshAgent: ") + what + " must be a number of 0 or more");
    return false;
}

}  // namespace

void NavMeshAgent::SetSpeed(float v) {
    if (!Acceptable(v, "speed")) return;
    params_.speed = v;
    PushParams();
}

void NavMeshAgent::SetAngularSpeed(float v) {
    if (!Acceptable(v, "angularSpeed")) return;
    params_.angularSpeed = v;
    PushParams();
}

void NavMeshAgent::SetAcceleration(float v) {
    if (!Acceptable(v, "acceleration")) return;
    params_.acceleration = v;
    PushParams();
}

void NavMeshAgent::SetRadius(float v) {
    if (!Acceptable(v, "radius")) return;
    params_.radius = v;
    PushParams();
}

// Height is kept here only and is not part of params_, so there is nothing to push.
void NavMeshAgent::SetHeight(float v) {
    if (Acceptable(v, "height")) height_ = v;
}

void NavMeshAgent::SetStoppingDistance(float v) {
    if (!Acceptable(v, "stoppingDistance")) return;
    params_.stoppingDistance = v;
    PushParams();
}

void NavMeshAgent::SetUpdatePosition(bool v) {
    if (v && !updatePosition_ && surface_) {
        // Taking the object over again: it jumps to where the simulation has the agent.
        written_ = surface_->crowd().Position(id_);
    }
    updatePosition_ = v;
}

// Without a surface the values simply wait in params_, which TryAttach hands over on attaching.
void NavMeshAgent::PushParams() {
    if (surface_) surface_->crowd().SetParams(id_, params_);
}

bool NavMeshAgent::TryAttach() {
    Vector3 at = transform()->position();
    NavMeshSurface* s = NavMeshSurface::FindFor(at);
    if (!s) {
        // pending_ mirrors membership of the list, so repeated failures do not add the agent
        // twice.
        if (!pending_) {
            Pending().push_back(this);
            pending_ = true;
        }
        return false;
    }
    if (pending_) {
        auto& p = Pending();
        p.erase(std::remove(p.begin(), p.end(), this), p.end());
        pending_ = false;
    }
    s->CachePlacement();
    Vector2 local = s->ToLocal(at);
    id_ = s->Attach(this, local, params_);
    surface_ = s;
    NavCrowd& c = s->crowd();
    c.SetYaw(id_, s->YawToLocal(transform()->rotation()));
    // Repeats a stop that was requested while there was no surface to tell.
    c.SetStopped(id_, stopped_);
    // Starting from the attach position keeps the next SyncIn from taking an unmoved object for
    // one that was moved.
    written_ = local;
    return true;
}

void NavMeshAgent::Detach() {
    if (surface_) surface_->Detach(id_);
    surface_ = nullptr;
    id_ = -1;
    // A waiting agent must leave the list too, or AttachPending would go on trying to attach it
    // after it was disabled.
    if (pending_) {
        auto& p = Pending();
        p.erase(std::remove(p.begin(), p.end(), this), p.end());
        pending_ = false;
    }
}

// Unlike Detach, this makes no call on the surface. An agent that is still enabled queues for
// another one; its settings and stopped_ survive here and are applied again by TryAttach.
void NavMeshAgent::SurfaceGone() {
    surface_ = nullptr;
    id_ = -1;
    if (isActiveAndEnabled() && !pending_) {
        Pending().push_back(this);
        pending_ = true;
    }
}

void NavMeshAgent::AttachPending() {
    auto& p = Pending();
    // Runs backwards because a successful TryAttach erases the agent from this list. With three
    // waiting, attaching index 2 leaves 0 and 1 in place; going forwards, the next one would slide
    // into the freed slot and be skipped. The size check covers a list that shrank by more than
    // one.
    for (size_t i = p.size(); i-- > 0;) {
        if (i < p.size()) p[i]->TryAttach();
    }
}

void NavMeshAgent::OnEnable() {
    // A re-enabled agent starts afresh, as one taken from a pool expects: no path, not stopped.
    stopped_ = false;
    path_.ClearCorners();
    App::AddStageHandler(FrameStage::Navigation, &NavMeshSurface::StepAll);
    TryAttach();
}

void NavMeshAgent::OnDisable() {
    Detach();
}

// Needs surface_ to be set, as does SyncOut; neither checks it nor calls CachePlacement.
void NavMeshAgent::SyncIn() {
    if (!updatePosition_) return;
    Vector2 local = surface_->ToLocal(transform()->position());
    // Someone else moved the object (a knock-back, a teleport): walk on from there.
    if ((local - written_).sqrMagnitude() > 1e-6f) surface_->crowd().Move(id_, local);
}

void NavMeshAgent::SyncOut() {
    NavCrowd& c = surface_->crowd();
    // Recorded even when the object's position is not being driven.
    written_ = c.Position(id_);
    if (updatePosition_) {
        Transform* t = transform();
        if (updateRotation_) {
            t->SetPositionAndRotation(surface_->ToWorld(written_),
                                      surface_->YawToWorld(c.Yaw(id_)));
        } else {
            t->SetPosition(surface_->ToWorld(written_));
        }
    } else if (updateRotation_) {
        transform()->SetRotation(surface_->YawToWorld(c.Yaw(id_)));
    }
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled()) {
        Log::Warning("NavMeshAgent: SetDestination needs an enabled agent on an active object");
        return false;
    }
    // Tries to attach at once instead of waiting for AttachPending; on failure the agent stays
    // queued, but the target is not remembered.
    if (!surface_ && !TryAttach()) return false;
    surface_->EnsureBuilt();
    surface_->CachePlacement();
    return surface_->crowd().SetDestination(id_, surface_->ToLocal(target));
}

Vector3 NavMeshAgent::destination() const {
    if (!surface_) return transform()->position();
    surface_->CachePlacement();
    return surface_->ToWorld(surface_->crowd().Destination(id_));
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Kept here as well, so that it outlives a lost surface; the next OnEnable clears it.
    stopped_ = stopped;
    if (surface_) surface_->crowd().SetStopped(id_, stopped);
}

void NavMeshAgent::ResetPath() {
    if (surface_) surface_->crowd().ResetPath(id_);
}

Vector3 NavMeshAgent::velocity() const {
    if (!surface_) return Vector3::zero();
    surface_->CachePlacement();
    return surface_->DirectionToWorld(surface_->crowd().Velocity(id_));
}

Vector3 NavMeshAgent::nextPosition() const {
    if (!surface_) return transform()->position();
    surface_->CachePlacement();
    return surface_->ToWorld(surface_->crowd().Position(id_));
}

void NavMeshAgent::SetNextPosition(Vector3 position) {
    if (!surface_) return;
    surface_->CachePlacement();
    surface_->crowd().Move(id_, surface_->ToLocal(position));
    // Writes back the position the crowd holds after the move, not the argument, and the rotation
    // too if that is driven.
    if (updatePosition_) SyncOut();
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!isActiveAndEnabled()) return false;
    if (!surface_) {
        // The object has to move first, since TryAttach looks for a surface at its position. If
        // none is found, it stays at the new place and the agent is left waiting.
        transform()->SetPosition(position);
        if (!TryAttach()) return false;
    }
    surface_->EnsureBuilt();
    surface_->CachePlacement();
    surface_->crowd().Warp(id_, surface_->ToLocal(position));
    if (updatePosition_) {
        written_ = surface_->crowd().Position(id_);
        transform()->SetPosition(surface_->ToWorld(written_));
    }
    return true;
}

// Zero is also the answer without a surface, so it does not prove arrival by itself; hasPath tells
// the cases apart.
float NavMeshAgent::remainingDistance() const {
    return surface_ ? surface_->crowd().RemainingDistance(id_) : 0.0f;
}

bool NavMeshAgent::hasPath() const {
    return surface_ && surface_->crowd().HasPath(id_);
}

bool NavMeshAgent::pathPending() const {
    return surface_ && surface_->crowd().PathPending(id_);
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return surface_ ? surface_->crowd().PathStatus(id_) : NavMeshPathStatus::PathInvalid;
}

// Refills the one path_ member, so a reference kept from an earlier call changes with the next.
// Without a path the corners are empty but the status is still set. Otherwise the agent's current
// position comes first: two corners from the crowd give three points.
const NavMeshPath& NavMeshAgent::path() const {
    path_.corners.clear();
    path_.status = pathStatus();
    if (!hasPath()) return path_;
    surface_->CachePlacement();
    const NavCrowd& c = surface_->crowd();
    path_.corners.push_back(surface_->ToWorld(c.Position(id_)));
    int count = 0;
    const Vector2* corners = c.Corners(id_, count);
    for (int i = 0; i < count; ++i)
        path_.corners.push_back(surface_->ToWorld(corners[i]));
    return path_;
}

void NavMeshAgent::Load(const Settings& s) {
    auto read = [&s](const char* key, float def) {
        float v = s.Float(key, def);
        if (!std::isfinite(v) || v < 0) s.Fail(key, "expected a number of 0 or more");
        return v;
    };
    // The current values serve as defaults, and one PushParams at the end hands the crowd the
    // whole set together.
    params_.speed = read("speed", params_.speed);
    params_.angularSpeed = read("angularSpeed", params_.angularSpeed);
    params_.acceleration = read("acceleration", params_.acceleration);
    params_.radius = read("radius", params_.radius);
    params_.stoppingDistance = read("stoppingDistance", params_.stoppingDistance);
    height_ = read("height", height_);
    updatePosition_ = s.Bool("updatePosition", updatePosition_);
    updateRotation_ = s.Bool("updateRotation", updateRotation_);
    PushParams();
}

// Uses the same keys as Load. The stopped state, destination and path are not written.
void NavMeshAgent::Save(nlohmann::json& out) const {
    out["speed"] = params_.speed;
    out["angularSpeed"] = params_.angularSpeed;
    out["acceleration"] = params_.acceleration;
    out["radius"] = params_.radius;
    out["stoppingDistance"] = params_.stoppingDistance;
    out["height"] = height_;
    out["updatePosition"] = updatePosition_;
    out["updateRotation"] = updateRotation_;
}

}  // namespace engine
