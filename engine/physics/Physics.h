#pragma once
// The game's collision queries and trigger events over every enabled collider on an active
// object. Colliders are placed from their transforms once a frame in the Physics stage, after
// everything has moved; queries made during the frame see those placements (and a collider
// enabled since then where it was enabled). Queries report trigger colliders too.
//
// Triggers: once a frame, after placing, every trigger collider is tested against every other
// collider (trigger or not, other than those on its own object); a pair that starts to overlap
// gets OnTriggerEnter and one that stops gets OnTriggerExit, on every component of both objects,
// each told the other collider. A collider that is disabled, or whose object is deactivated or
// destroyed, leaves at once: the leave is delivered to both sides before it goes.
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
public:
    // Every layer but "Ignore Raycast" (layer 2): what segment tests look at unless told.
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Colliders the segment from `origin` along `direction`, up to maxDistance, enters, nearest
    // first (equal distances in the order the colliders were enabled), written into `results`.
    // Returns how many were written: a full buffer keeps the nearest that fit. A collider the
    // segment starts inside is not reported.
    static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                               float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results,
                               float maxDistance = Infinity, int layerMask = DefaultRaycastLayers) {
        return RaycastNonAlloc(ray.origin, ray.direction, results, maxDistance, layerMask);
    }
    // The nearest entry only.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
    }

    // Colliders touching the ball, nearest surface first (0 for those the centre lies in; ties in
    // the order the colliders were enabled), written into `results`; returns how many. A full
    // buffer keeps the nearest that fit.
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers);
    // The same into a new list, for code that is not on a per-frame path.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius,
                                                int layerMask = AllLayers);
    static bool CheckSphere(Vector3 position, float radius, int layerMask = AllLayers);

    // Places every collider from its transform now (the Physics stage does this every frame).
    static void SyncTransforms();
    // The Physics stage: place every collider, then deliver the frame's trigger enters and
    // leaves.
    static void Step();

    // Whether colliders of the two layers ever meet as a trigger pair (every pair does unless
    // told otherwise). A crowd whose members need not hear of each other (a horde of trigger
    // colliders) is kept on one layer that ignores itself, so the step never looks for its pairs.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static int colliderCount();
    // Pairs of a trigger and another collider overlapping as of the last step.
    static int triggerPairCount();

private:
    friend class Collider;
    static void Register(Collider* c);
    static void Unregister(Collider* c);
};

// Registers SphereCollider, CapsuleCollider and BoxCollider for templates.
void RegisterPhysicsComponents();

}  // namespace engine
