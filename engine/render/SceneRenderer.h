#pragma once
// Draws the world's shapes: each procedural mesh is uploaded once and drawn instanced, with one
// directional light, sky and ground ambient light, and a crumbling dissolve (cells of the surface
// fall away, the upper ones first, with a charred rim) driven by a material's float. Opaque
// shapes go first; translucent ones and unlit particles blend over them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Matrix4.h"
#include "engine/render/MeshData.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

struct SceneLighting {
    Vector3 toLight = Vector3(-0.35f, 0.8f, -0.5f).normalized();
    Color light{1.0f, 0.97f, 0.9f, 1};
    Color sky{0.55f, 0.6f, 0.7f, 1};
    Color ground{0.3f, 0.28f, 0.25f, 1};
};

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);

    void Begin(const Matrix4& viewProjection, Vector3 cameraPosition);
    // `dissolve` in [0, 1]: 0 whole, 1 gone. Unlit shapes show their colour as it is.
    void Add(MeshKind kind, const Matrix4& model, Color color, float dissolve = 0,
             bool unlit = false);
    void Draw(const SceneLighting& lighting);

    int instanceCount() const;
    // Folds this frame's instances into a running hash, to tell a frame that changed nothing.
    std::uint64_t Hash(std::uint64_t h) const;

private:
    struct Instance {
        float model[16];
        float color[4];
        float params[4];  // dissolve, unlit, seed, unused
    };
    static constexpr int kKinds = static_cast<int>(MeshKind::Count);
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    void DrawRange(int kind, size_t first, size_t count);

    ShaderProgram program_;
    Mesh meshes_[kKinds];
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    std::vector<Instance> opaque_[kKinds];
    std::vector<Instance> blended_[kKinds];
    std::vector<Instance> staging_;
    Matrix4 viewProjection_;
    Vector3 cameraPosition_;
    int uViewProj_ = -1, uCamera_ = -1, uToLight_ = -1, uLight_ = -1, uSky_ = -1, uGround_ = -1;
};

}  // namespace engine
