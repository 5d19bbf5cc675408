#pragma once
// The procedural meshes every shape is drawn with, built once on the CPU: a unit box, a sphere
// of diameter 1, a capsule and a cylinder 2 high and 1 across (standing on y), a 10 × 10 ground
// plane facing up and a 1 × 1 quad facing the camera's default view (-z).
#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane, Quad, Count };

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;

    static MeshData Build(MeshKind kind);
    // Bounds of the positions, for tests and culling.
    void Bounds(Vector3& min, Vector3& max) const;
};

}  // namespace engine
