#pragma once
// Bullet's collision world holding the same solids as ours, asked the same questions: the
// reference our collision queries are measured against. Benchmark-only; the game never links it.
#include <memory>
#include <vector>

#include "engine/physics/Shape.h"

namespace bench {

class BulletReference {
public:
    // layers[i] is the layer of shapes[i]; queries take masks over them as ours do.
    BulletReference(const std::vector<engine::Shape>& shapes, const std::vector<int>& layers);
    // Set up for the pair pass only, as our physics stage works: the first `fixed` solids are
    // static (Bullet neither refits nor pairs them with each other), and the filter lets only
    // pairs with a trigger through (trigger[i]), the only pairs the game asks about. Queries on
    // this one ignore layer masks.
    BulletReference(const std::vector<engine::Shape>& shapes, const std::vector<bool>& trigger,
                    int fixed);
    ~BulletReference();

    // Every entry of the segment into a solid, nearest first, at most `cap`; returns how many
    // and the nearest's distance along the segment.
    int Raycast(engine::Vector3 from, engine::Vector3 to, int cap, int layerMask,
                float& nearestDistance);
    // Every solid touching the ball, at most `cap`.
    int OverlapSphere(engine::Vector3 centre, float radius, int cap, int layerMask);
    // Places solid i anew (same kind and size, moved).
    void Place(int i, const engine::Shape& s);
    // Bullet's per-frame collision pass: refit the broad phase, find and test every pair.
    int DetectPairs();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bench
