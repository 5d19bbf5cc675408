#pragma once
// A planned path as the game reads it: world-space corners from where the agent stands to where
// the path ends, and whether it reaches the destination asked for.
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() { corners.clear(); }
};

}  // namespace engine
