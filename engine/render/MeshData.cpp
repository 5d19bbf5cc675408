/*
 * Generates the built-in shapes as vertices with normals and 16-bit triangle indices. Build picks
 * the shape and calls helpers that append to one mesh; each notes the current vertex count first
 * and offsets its indices by it, so parts can be joined in sequence. A mesh must stay within 65536
 * vertices, or the indices wrap.
 */
#include "engine/render/MeshData.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {
namespace {

// The corners go round the face so that cross(b - a, c - a) points along n; a new face must keep
// that order, or its winding disagrees with its normal.
void AddQuad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    auto base = static_cast<std::uint16_t>(m.vertices.size());
    for (Vector3 p : {a, b, c, d})
        m.vertices.push_back({p, n});
    for (int i : {0, 1, 2, 0, 2, 3})
        m.indices.push_back(static_cast<std::uint16_t>(base + i));
}

// Each face gets its own four vertices, 24 in all, because a shared corner could hold only one
// normal and the edges would shade round.
void Box(MeshData& m) {
    const float h = 0.5f;
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, Vector3::right());
    AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, Vector3::left());
    AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, Vector3::up());
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, Vector3::down());
    AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, Vector3::forward());
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, Vector3::back());
}

// Rings from bottom to top around y; `ring(i)` gives each ring's height and radius and the
// normal's vertical part, so a sphere and a capsule share the code.
template <class Ring>
void Lathe(MeshData& m, int rings, int segments, Ring ring) {
    auto base = static_cast<std::uint16_t>(m.vertices.size());
    for (int i = 0; i <= rings; ++i) {
        float y, r, ny, nr;
        ring(i, y, r, ny, nr);
        // The last vertex repeats the first one's place to close the ring, so 16 segments make 17
        // vertices.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back({{r * c, y, r * sn}, Vector3(nr * c, ny, nr * sn).normalized()});
        }
    }
    const int row = segments + 1;
    for (int i = 0; i < rings; ++i)
        for (int s = 0; s < segments; ++s) {
            // b lies one ring above a. With 16 segments the first cell gives triangles 0, 17, 1
            // and 1, 17, 18.
            int a = i * row + s, b = a + row;
            for (int k : {a, b, a + 1, a + 1, b, b + 1})
                m.indices.push_back(static_cast<std::uint16_t>(base + k));
        }
}

// Latitudes are in radians, from -pi/2 at the bottom to pi/2 at the top; half that range gives a
// capsule's cap. At a pole the ring shrinks to almost a point, but its vertices remain.
void Sphere(MeshData& m, float radius, float yOffset, int rings, int segments, float fromLat,
            float toLat) {
    Lathe(m, rings, segments, [&](int i, float& y, float& r, float& ny, float& nr) {
        float lat = fromLat + (toLat - fromLat) * static_cast<float>(i) / static_cast<float>(rings);
        ny = std::sin(lat);
        nr = std::cos(lat);
        y = yOffset + radius * ny;
        r = radius * nr;
    });
}

// The rim has its own vertices instead of sharing the wall's, so the cap shades flat with a hard
// edge.
void Disc(MeshData& m, float y, float radius, int segments, Vector3 n) {
    auto centre = static_cast<std::uint16_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n});
    }
    for (int s = 0; s < segments; ++s) {
        m.indices.push_back(centre);
        m.indices.push_back(static_cast<std::uint16_t>(centre + 1 + s));
        m.indices.push_back(static_cast<std::uint16_t>(centre + 2 + s));
    }
}

}  // namespace

MeshData MeshData::Build(MeshKind kind) {
    MeshData m;
    const float halfPi = Mathf::PI / 2;
    switch (kind) {
        case MeshKind::Box:
            Box(m);
            break;
        case MeshKind::Sphere:
            Sphere(m, 0.5f, 0, 10, 16, -halfPi, halfPi);
            break;
        case MeshKind::Capsule:
            // Two half spheres of radius 0.5 joined by a 1 high tube: 2 in all.
            Sphere(m, 0.5f, -0.5f, 5, 16, -halfPi, 0);
            // The tube's rings repeat the caps' rims at y = -0.5 and 0.5. Both have horizontal
            // normals there, so the joint does not show in the shading.
            Lathe(m, 1, 16, [](int i, float& y, float& r, float& ny, float& nr) {
                y = i == 0 ? -0.5f : 0.5f;
                r = 0.5f;
                ny = 0;
                nr = 1;
            });
            Sphere(m, 0.5f, 0.5f, 5, 16, 0, halfPi);
            break;
        case MeshKind::Cylinder:
            // The open wall, 2 high with radius 0.5; the two discs close it.
            Lathe(m, 1, 16, [](int i, float& y, float& r, float& ny, float& nr) {
                y = i == 0 ? -1.0f : 1.0f;
                r = 0.5f;
                ny = 0;
                nr = 1;
            });
            Disc(m, 1, 0.5f, 16, Vector3::up());
            Disc(m, -1, 0.5f, 16, Vector3::down());
            break;
        case MeshKind::Plane:
            AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, Vector3::up());
            break;
        case MeshKind::Quad:
        // Count falls back to the quad, so it still yields a drawable mesh.
        case MeshKind::Count:
            AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0},
                    Vector3::back());
            break;
    }
    return m;
}

void MeshData::Bounds(Vector3& min, Vector3& max) const {
    // Starting at a real vertex keeps the origin out of the box when the mesh lies away from it;
    // an empty mesh gives zero for both.
    min = max = vertices.empty() ? Vector3::zero() : vertices[0].position;
    for (const MeshVertex& v : vertices) {
        min = Vector3::Min(min, v.position);
        max = Vector3::Max(max, v.position);
    }
}

}  // namespace engine
