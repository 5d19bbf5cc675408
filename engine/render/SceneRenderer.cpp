/*
 * Collects mesh instances on the CPU and draws them with at most one instanced call for each mesh
 * kind in the opaque and blended groups. Init needs a current GL context and runs once; after it a
 * frame is Begin, any number of Add calls, then Draw. Add picks the group by alpha, and Draw joins
 * the lists into one array, uploads it to a buffer shared by all meshes and points the instance
 * attributes at the range each call needs. Hash and instanceCount read the same lists, so they
 * describe what was added since the last Begin.
 */
#include "engine/render/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <cstring>

#include "engine/render/FrameHash.h"

namespace engine {
namespace {

// Locations 2 to 7 follow the field order of Instance: four matrix columns, colour, parameters.
// Reordering either side needs the other changed too. For the normal, an x scale of 2 turns (1, 0,
// 0) into 1/4 and then 2 × 1/4 = 0.5, the inverse scale as wanted; the lower bound avoids dividing
// by zero on a flattened axis.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec4 vColor;
out vec4 vParams;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    // The inverse transpose of rotation * scale is rotation / scale: divide by scale squared.
    vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = w.xyz;
    vLocal = aPos;
    vColor = iColor;
    vParams = iParams;
    gl_Position = uViewProj * w;
}
)";

// A pixel goes when its value v is below the dissolve. On the unit box the height term adds 0 at
// the top and 0.4 at the bottom: with a cell hash of 0.5 and noise of 0.4, v is 0.285 at the top
// and 0.685 at the bottom, so a dissolve of 0.3 removes only the upper one. Dissolving comes
// before the unlit exit, so it works for unlit shapes as well. Ambient light blends from ground to
// sky as the normal turns from down to up.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec4 vColor;
in vec4 vParams;
uniform vec3 uCamera;
uniform vec3 uToLight;
uniform vec3 uLight;
uniform vec3 uSky;
uniform vec3 uGround;
out vec4 fragColor;
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x),
                   mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                   mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
void main() {
    vec3 base = vColor.rgb;
    float dissolve = vParams.x;
    if (dissolve > 0.0) {
        // Blocks of about half a unit in the world, rough edges, and a lean towards the top of
        // the shape: the upper part crumbles first.
        vec3 cell = floor(vWorld * 2.0 + vParams.z * 7.0);
        float v = 0.45 * hash(cell) + 0.15 * noise(vWorld * 9.0) + 0.4 * (0.5 - vLocal.y);
        if (v < dissolve) discard;
        float rim = smoothstep(dissolve + 0.08, dissolve, v);
        base = mix(base, vec3(0.18, 0.1, 0.06), rim * 0.85);
    }
    if (vParams.y > 0.5) {
        fragColor = vec4(base, vColor.a);
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCamera - vWorld);
    // Through a crumbled hole the inside of the far wall shows: in shadow.
    if (dot(n, toEye) < 0.0) {
        n = -n;
        base *= 0.35;
    }
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    fragColor = vec4(base * (ambient + diffuse * uLight * 0.75), vColor.a);
}
)";

}  // namespace

// The GL context must still be current when there is something to delete. Handles still at zero
// are skipped, so a renderer whose Init never ran or failed makes no GL calls here.
SceneRenderer::~SceneRenderer() {
    for (Mesh& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool SceneRenderer::Init(std::string& error) {
    // Fails before any buffer is created, so nothing is left to undo.
    if (!program_.Build(kVertex, kFragment, error)) return false;
    // Locations are fixed once the program is linked, so they are looked up once. A uniform that
    // is not found gives -1, which glUniform calls ignore.
    uViewProj_ = program_.Uniform("uViewProj");
    uCamera_ = program_.Uniform("uCamera");
    uToLight_ = program_.Uniform("uToLight");
    uLight_ = program_.Uniform("uLight");
    uSky_ = program_.Uniform("uSky");
    uGround_ = program_.Uniform("uGround");
    glGenBuffers(1, &instanceBuffer_);
    for (int k = 0; k < kKinds; ++k) {
        // The mesh's index is its MeshKind value, the same index Add uses for the lists.
        MeshData data = MeshData::Build(static_cast<MeshKind>(k));
        Mesh& m = meshes_[k];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        // GL copies the data during the call, so the mesh built on the CPU may be dropped at the
        // end of the pass.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        // The normal starts right behind the position, so this offset depends on the field order
        // of MeshVertex.
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(sizeof(Vector3)));
        glGenBuffers(1, &m.ibo);
        // The vertex array object remembers its index buffer, so this has to happen while it is
        // bound; drawing then needs no index binding.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<int>(data.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // A divisor of 1 advances these attributes once per instance instead of once per vertex.
        // Their pointers are left to DrawRange, as they depend on where the range starts.
        for (int a = 2; a <= 7; ++a) {
            glEnableVertexAttribArray(static_cast<GLuint>(a));
            glVertexAttribDivisor(static_cast<GLuint>(a), 1);
        }
    }
    // Unbound so that later index buffer bindings do not change the last mesh.
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::Begin(const Matrix4& viewProjection, Vector3 cameraPosition) {
    viewProjection_ = viewProjection;
    cameraPosition_ = cameraPosition;
    // Clearing keeps the vectors' capacity, so later frames can reuse the memory.
    for (int k = 0; k < kKinds; ++k) {
        opaque_[k].clear();
        blended_[k].clear();
    }
}

void SceneRenderer::Add(MeshKind kind, const Matrix4& model, Color color, float dissolve,
                        bool unlit) {
    int k = static_cast<int>(kind);
    // Shapes that would show nothing are dropped here and do not reach the hash or the count. Of
    // the rest, alpha below 0.999 goes to the blended list and everything above to the opaque one.
    if (k < 0 || k >= kKinds || color.a <= 0.001f || dissolve >= 1) return;
    Instance in;
    std::memcpy(in.model, model.m, sizeof in.model);
    in.color[0] = color.r, in.color[1] = color.g, in.color[2] = color.b, in.color[3] = color.a;
    // The cells are seeded by where the shape stands, so two buildings do not crumble alike.
    float seed = model.m[12] * 0.37f + model.m[13] * 0.11f + model.m[14] * 0.23f;
    in.params[0] = dissolve > 0 ? dissolve : 0;
    in.params[1] = unlit ? 1.0f : 0.0f;
    // Keeps the fraction, with its sign: a shape at x 10 and y and z 0 has 3.7 and keeps 0.7. The
    // shader uses it to shift the cell grid.
    in.params[2] = seed - static_cast<float>(static_cast<int>(seed));
    // Set although the shader does not read it, because Hash reads the raw bytes and a leftover
    // value would make equal frames differ.
    in.params[3] = 0;
    (color.a < 0.999f ? blended_[k] : opaque_[k]).push_back(in);
}

int SceneRenderer::instanceCount() const {
    size_t n = 0;
    for (int k = 0; k < kKinds; ++k)
        n += opaque_[k].size() + blended_[k].size();
    return static_cast<int>(n);
}

// The sizes are mixed in ahead of the data, so an instance that moves from one list to another
// changes the result. Instance holds only floats, so there is no padding to disturb it. The
// lighting given to Draw is not included.
std::uint64_t SceneRenderer::Hash(std::uint64_t h) const {
    auto mix = [&h](const void* p, size_t n) { h = FrameHash::Mix(h, p, n); };
    mix(viewProjection_.m, sizeof viewProjection_.m);
    for (int k = 0; k < kKinds; ++k) {
        size_t n = opaque_[k].size();
        mix(&n, sizeof n);
        if (n) mix(opaque_[k].data(), n * sizeof(Instance));
        n = blended_[k].size();
        mix(&n, sizeof n);
        if (n) mix(blended_[k].data(), n * sizeof(Instance));
    }
    return h;
}

// Expects Draw to have uploaded the instances already; first counts instances, not bytes.
void SceneRenderer::DrawRange(int kind, size_t first, size_t count) {
    if (count == 0) return;
    const Mesh& m = meshes_[kind];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // OpenGL ES 3.0 has no base instance for draws, so the pointers themselves move to the range.
    // An instance is 96 bytes: with first 10, the colour (a = 4) starts at 960 + 64 = 1024.
    for (int a = 0; a < 6; ++a)
        glVertexAttribPointer(
            static_cast<GLuint>(2 + a), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
            reinterpret_cast<void*>(first * sizeof(Instance) + sizeof(float) * 4 * a));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(count));
}

void SceneRenderer::Draw(const SceneLighting& l) {
    program_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProjection_.m);
    glUniform3f(uCamera_, cameraPosition_.x, cameraPosition_.y, cameraPosition_.z);
    glUniform3f(uToLight_, l.toLight.x, l.toLight.y, l.toLight.z);
    glUniform3f(uLight_, l.light.r, l.light.g, l.light.b);
    glUniform3f(uSky_, l.sky.r, l.sky.g, l.sky.b);
    glUniform3f(uGround_, l.ground.r, l.ground.g, l.ground.b);
    // GL state persists between passes, so what this one needs is set here.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Both sides are drawn because a dissolved hole shows the inside of the far wall.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    // Every instance of the frame goes up in one upload; each draw reads its own range.
    staging_.clear();
    // Start of each kind's range in the joined array, counted in instances.
    size_t firstOpaque[kKinds], firstBlended[kKinds];
    for (int k = 0; k < kKinds; ++k) {
        firstOpaque[k] = staging_.size();
        staging_.insert(staging_.end(), opaque_[k].begin(), opaque_[k].end());
    }
    for (int k = 0; k < kKinds; ++k) {
        firstBlended[k] = staging_.size();
        staging_.insert(staging_.end(), blended_[k].begin(), blended_[k].end());
    }
    if (staging_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    size_t bytes = staging_.size() * sizeof(Instance);
    // Growing to twice the need avoids a new allocation for each small increase: 100 instances
    // take 9600 bytes and reserve 19200, enough for 200.
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staging_.data());

    for (int k = 0; k < kKinds; ++k)
        DrawRange(k, firstOpaque[k], opaque_[k].size());
    // Blended shapes still test depth, so opaque ones hide them, but do not write it, so they do
    // not cut each other out. They are drawn by kind and then in the order added, not by distance.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (int k = 0; k < kKinds; ++k)
        DrawRange(k, firstBlended[k], blended_[k].size());
    // Depth writes go back on because clearing the depth buffer obeys this mask too.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
