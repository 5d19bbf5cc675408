/*
 * Walks the tree of world objects, multiplying local transforms into a world matrix on the way
 * down, and turns the components it meets into mesh instances for the scene renderer. Texts take a
 * longer path: the walk only queues them in state shared within the file, and they are laid out
 * and handed to the UI pass after the walk. A frame therefore runs in a fixed order: camera
 * matrices, Begin on the scene, the walk, then the texts. DrawChildren uses the same walk for a
 * subtree but leaves Begin to its caller and queues no texts.
 */
#include "engine/render/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PrimitiveShape.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextMesh.h"
#include "engine/render/AnimatorPose.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// A text of the world met on the walk, drawn once the shapes are in.
struct PendingText {
    // Borrowed from the object's components; the queue is emptied before Draw returns, so the
    // pointer is not kept past the frame.
    const TextMesh* text;
    Matrix4 world;
};

// Kept between frames so that a text whose inputs did not change skips parsing and line breaking;
// the frame number tells when it was last drawn.
struct CachedLayout {
    TextLayout layout;
    unsigned lastFrame = 0;
};

// The layouts are keyed by component address and can outlive the component. A new TextMesh at an
// old address is still drawn correctly, because TextLayout::Update compares the text and style
// before reusing anything.
struct TextState {
    std::vector<PendingText> pending;
    std::unordered_map<const TextMesh*, CachedLayout> layouts;
    unsigned frame = 0;
};

TextState& Texts() {
    static TextState s;
    return s;
}

// The settings that stay the same through one traversal, passed down by reference while the matrix
// changes at each level.
struct Walk {
    SceneRenderer* scene;
    int cullingMask;
    Quaternion cameraRotation;
    std::vector<PendingText>* texts;  // null: texts are not drawn on this walk
    float alpha;                      // fades everything drawn (a model in a fading dialog)
};

// A small deterministic hash for particle directions: the same burst looks the same each frame.
float Hash01(unsigned x) {
    // Unsigned multiplication wraps, which the mixing relies on. Only the low 24 bits are kept,
    // since a float holds them exactly; the result runs from 0 to 1, both included.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void DrawShape(const Walk& w, const PrimitiveShape& s, const Matrix4& world, Color tint,
               float dissolve) {
    Color c = s.color * tint;
    SceneRenderer& scene = *w.scene;
    // The centre is applied inside the object's space, so the offset turns and scales with the
    // object.
    Matrix4 at = world * Matrix4::Translate(s.center);
    Vector3 size = s.size;
    switch (s.shape) {
        case ShapeKind::Box:
            scene.Add(MeshKind::Box, at * Matrix4::Scale(size), c, dissolve);
            break;
        case ShapeKind::Sphere:
            // Only x counts, as the diameter, so a sphere stays round whatever y and z hold.
            scene.Add(MeshKind::Sphere, at * Matrix4::Scale({size.x, size.x, size.x}), c, dissolve);
            break;
        case ShapeKind::Capsule: {
            // The tube is the distance between the centres of the two round ends. Size 1 across
            // and 3 high gives a tube of 2 with balls at -1 and 1, reaching from -1.5 to 1.5. A
            // height below the diameter gives a tube of 0, and the shape becomes a ball.
            float d = size.x, tube = std::max(size.y - d, 0.0f);
            // The capsule mesh is twice as high as it is wide, so it fits only this proportion
            // under an even scale. The tolerance grows with the diameter.
            if (std::fabs(size.y - 2 * d) < 1e-3f * d) {
                scene.Add(MeshKind::Capsule, at * Matrix4::Scale({d, d, d}), c, dissolve);
                break;
            }
            // Otherwise a tube and two round ends, so the ends stay round however tall it is.
            scene.Add(MeshKind::Cylinder, at * Matrix4::Scale({d, tube * 0.5f, d}), c, dissolve);
            for (float end : {-0.5f, 0.5f})
                scene.Add(MeshKind::Sphere,
                          at * Matrix4::Translate({0, end * tube, 0}) * Matrix4::Scale({d, d, d}),
                          c, dissolve);
            break;
        }
        case ShapeKind::Cylinder:
            // The mesh is 2 high, so half the height is the right scale; a height of 3 scales y by
            // 1.5.
            scene.Add(MeshKind::Cylinder, at * Matrix4::Scale({size.x, size.y * 0.5f, size.x}), c,
                      dissolve);
            break;
        case ShapeKind::Plane:
            // The mesh is 10 by 10, so a tenth of the size is the scale; its y has no thickness to
            // scale.
            scene.Add(MeshKind::Plane, at * Matrix4::Scale({size.x * 0.1f, 1, size.z * 0.1f}), c,
                      dissolve);
            break;
        case ShapeKind::Quad:
            scene.Add(MeshKind::Quad, at * Matrix4::Scale({size.x, size.y, 1}), c, dissolve);
            break;
    }
}

// A burst: flakes thrown up and out from the effect's place, falling, shrinking and fading over
// the effect's duration. A looping effect keeps throwing them, each on its own phase.
void DrawParticles(const Walk& w, const ParticleSystem& ps, const Matrix4& world, Color tint) {
    constexpr int kFlakes = 18;
    const float duration = std::max(ps.duration, 0.05f);
    // A flake lives at most 1.2 seconds, and the lower bound on the duration keeps the division by
    // life below away from zero.
    const float life = std::min(duration, 1.2f);
    Vector3 origin = world.MultiplyPoint3x4(Vector3::zero());
    float scale = world.MultiplyVector(Vector3::right()).magnitude();
    scale = scale > 0 ? scale : 1;
    // The address sets systems apart and the play count gives each replay a new pattern, while
    // both stay fixed during one play, so flakes keep their paths from frame to frame.
    unsigned seed =
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&ps) >> 4) * 2654435761u +
        static_cast<unsigned>(ps.playCount()) * 40503u;
    Matrix4 facing = Matrix4::Rotate(w.cameraRotation);
    for (int i = 0; i < kFlakes; ++i) {
        unsigned k = seed + static_cast<unsigned>(i) * 7919u;
        float t = ps.time();
        // Looping flakes are spread evenly over one life. With a life of 1.2, flake 9 of 18 is 0.6
        // ahead: at time 0.9 it is at 1.5, which wraps to 0.3. Without looping they all start
        // together and are gone once the time passes life.
        if (ps.loop) t = std::fmod(t + life * static_cast<float>(i) / kFlakes, life);
        if (t > life) continue;
        float p = t / life;
        // Each flake draws three separate random values from neighbouring seeds; the upward part
        // lies between 0.3 and 1.
        float yaw = Hash01(k) * 2 * Mathf::PI, up = 0.3f + 0.7f * Hash01(k + 1);
        float speed = (1.5f + 2.5f * Hash01(k + 2)) * scale;
        // The steeper a flake rises, the less it spreads: the sideways factor is 0.82 at an upward
        // part of 0.3 and 0.4 at 1.
        Vector3 dir{std::cos(yaw) * (1 - up * 0.6f), up, std::sin(yaw) * (1 - up * 0.6f)};
        // Straight flight plus a fall that grows with the square of time, along the world's y
        // whatever way the effect is turned. The scale multiplies both, so a larger effect keeps
        // the same arc.
        Vector3 pos = origin + dir * (speed * t) + Vector3(0, -4.0f * scale * t * t, 0);
        float size = 0.22f * scale * (1 - 0.7f * p);
        Color c = tint;
        c.a *= 1 - p;
        // The quad's front looks along -z, so giving it the camera's rotation turns it to the
        // viewer. It is unlit and never dissolves.
        w.scene->Add(MeshKind::Quad,
                     Matrix4::Translate(pos) * facing * Matrix4::Scale({size, size, size}), c, 0,
                     true);
    }
}

// Depth first, parents before children. Returning early here drops the whole subtree, whereas the
// tests further down hide only what the object itself draws.
void Visit(const Walk& w, const Transform* t, const Matrix4& parent) {
    const GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->destroyed()) return;
    // The UI draws its own trees.
    if (Canvas* cv = go->GetComponent<Canvas>(); cv && cv->enabled()) return;
    Matrix4 world = parent * Matrix4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    // The pose is multiplied on the right, so it acts in the object's own space, and the children
    // inherit it through the matrix passed down.
    if (const auto* anim = go->GetComponent<Animator>(); anim && anim->enabled())
        world = world * AnimatorPose::For(*anim);

    // A disabled renderer hides what its object draws (a broken fence, a spent effect); the
    // children keep their own renderers.
    const auto* r = go->GetComponent<Renderer>();
    // Masking with 31 keeps the shift within the width of an int. An object with no Renderer at
    // all is still drawn, with a white tint and no dissolve.
    if (((w.cullingMask >> (go->layer & 31)) & 1) && (!r || r->enabled())) {
        Color tint = Color::white();
        float dissolve = 0;
        // With several materials the colours multiply and the strongest dissolve wins; empty slots
        // are skipped.
        if (r)
            for (const Material* m : r->drawnMaterials())
                if (m) {
                    if (m->HasProperty("_Color")) tint = tint * m->color();
                    dissolve = std::max(dissolve, SceneDrawer::DissolveOf(*m));
                }
        // One object may carry several drawable components, and each enabled one is drawn with the
        // same tint and matrix.
        for (const auto& c : go->components()) {
            if (!c->enabled()) continue;
            if (const auto* s = dynamic_cast<const PrimitiveShape*>(c.get()))
                DrawShape(w, *s, world, Color(tint.r, tint.g, tint.b, tint.a * w.alpha), dissolve);
            else if (const auto* ps = dynamic_cast<const ParticleSystem*>(c.get());
                     ps && ps->isPlaying()) {
                // A tint that is exactly white counts as no colour chosen, and the flakes turn
                // orange.
                Color flakes = tint == Color::white() ? Color(1, 0.62f, 0.25f, 1) : tint;
                flakes.a *= w.alpha;
                DrawParticles(w, *ps, world, flakes);
            } else if (const auto* tm = dynamic_cast<const TextMesh*>(c.get()); tm && w.texts)
                w.texts->push_back({tm, world});
        }
    }
    // Children are visited even when the layer mask left this object out, as they have layers of
    // their own.
    for (int i = 0; i < t->childCount(); ++i)
        Visit(w, t->GetChild(i), world);
}

// The world's texts as quads from the glyph atlas in a depth-tested layer of the UI pass: over
// the shapes they stand in front of, behind those in front of them.
void DrawTexts(FrameRenderer& r, const Matrix4& viewProjection, Quaternion cameraRotation) {
    TextState& st = Texts();
    // Counted even when no text is pending, so unused layouts go on ageing.
    ++st.frame;
    if (!st.pending.empty()) r.ui().BeginLayer(viewProjection, true);
    // The layout's room: far more than any line needs, so nothing wraps or is cut.
    constexpr float kRoom = 4096;
    for (const PendingText& p : st.pending) {
        const TextMesh& tm = *p.text;
        // Written as a negated comparison so that a NaN size is skipped too.
        if (tm.text().empty() || !(tm.fontSize > 0) || tm.color.a <= 0.001f) continue;
        const Vector3 origin = p.world.MultiplyPoint3x4(Vector3::zero());
        // The length of the x axis alone stands for the object's scale.
        const float scale = p.world.MultiplyVector(Vector3::right()).magnitude();
        const float unit = tm.characterSize * scale;  // world units per point
        if (!(unit > 0)) continue;
        Vector3 right, up;
        // A text that faces the camera takes the camera's axes and ignores its object's rotation;
        // otherwise the object's axes are normalised, because their length is already in the unit.
        if (tm.faceCamera) {
            right = cameraRotation * Vector3::right();
            up = cameraRotation * Vector3::up();
        } else {
            right = p.world.MultiplyVector(Vector3::right()).normalized();
            up = p.world.MultiplyVector(Vector3::up()).normalized();
        }
        right = right * unit;
        up = up * unit;
        // Glyphs are rasterised at the pixels one point covers on screen.
        Vector3 a = viewProjection.MultiplyPoint(origin),
                b = viewProjection.MultiplyPoint(origin + right);
        // Clip space is 2 wide, so half the target's width turns a difference into pixels: 0.02 on
        // a target 1000 wide is 10 pixels per point.
        float px = std::hypot((b.x - a.x) * 0.5f * static_cast<float>(r.width()),
                              (b.y - a.y) * 0.5f * static_cast<float>(r.height()));
        TextStyle style;
        style.fontSize = tm.fontSize;
        // A projection without a finite result counts as one pixel per point, and the clamp keeps
        // the raster scale usable for texts very near or far.
        style.pixelsPerUnit = std::clamp(std::isfinite(px) ? px : 1.0f, 0.05f, 64.0f);
        // The anchor counts in rows of three from the top left: 4 gives column 1 and row 1, the
        // centre, and 8 the bottom right.
        style.horizontal = tm.anchor % 3;
        style.vertical = tm.anchor / 3;
        style.lineSpacing = tm.lineSpacing;
        style.wrap = false;
        style.truncate = false;
        style.richText = tm.richText;
        CachedLayout& cached = st.layouts[&tm];
        cached.lastFrame = st.frame;
        cached.layout.Update(r.font(), tm.text(), kRoom, kRoom, style);
        // The anchor's point of the room lands on the object.
        const float ax = static_cast<float>(tm.anchor % 3) * 0.5f;
        // Rows count downwards but the room's y goes up, hence the reversal: row 0 gives 1, the
        // top edge.
        const float ay = 1 - static_cast<float>(tm.anchor / 3) * 0.5f;
        // The room's lower left corner. For anchor 4 it lies 2048 points left of and below the
        // object, which puts the room's centre on the object.
        const Vector3 ll = origin - right * (ax * kRoom) - up * (ay * kRoom);
        const Vector3 corners[4] = {ll, ll + up * kRoom, ll + up * kRoom + right * kRoom,
                                    ll + right * kRoom};
        r.ui().AddText(corners, kRoom, kRoom, cached.layout, tm.color);
    }
    st.pending.clear();
    // A layout goes when it has not been drawn for more than 600 frames. The unsigned difference
    // stays right when the counter wraps.
    if (st.frame % 600 == 0)
        for (auto it = st.layouts.begin(); it != st.layouts.end();)
            it = st.frame - it->second.lastFrame > 600 ? st.layouts.erase(it) : std::next(it);
}

}  // namespace

void SceneDrawer::DrawChildren(SceneRenderer& scene, const Transform& root, const Matrix4& parent,
                               int cullingMask, Quaternion facing, float alpha) {
    // The null queue makes Visit pass over texts. The root's own active state and transform are
    // not read; its placement is whatever the caller passes.
    Walk w{&scene, cullingMask, facing, nullptr, alpha};
    for (int i = 0; i < root.childCount(); ++i)
        Visit(w, root.GetChild(i), parent);
}

// Climbs to the top, putting each parent's matrix on the left. Unlike Visit it leaves out Animator
// poses, so the two differ below an animated object.
Matrix4 SceneDrawer::LocalToWorld(const Transform& t) {
    Matrix4 m = Matrix4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = Matrix4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

// "_Dissolve" takes precedence when a material has both. An offset of 0.5 gives 0.35, and one of
// 1.4 is clamped to 1 and gives 0.7, which stays below the value at which SceneRenderer::Add drops
// a shape.
float SceneDrawer::DissolveOf(const Material& m) {
    if (m.HasProperty("_Dissolve")) return Mathf::Clamp01(m.GetFloat("_Dissolve"));
    if (m.HasProperty("_DissolveMaskOffset"))
        return Mathf::Clamp01(m.GetFloat("_DissolveMaskOffset")) * 0.7f;
    return 0;
}

void SceneDrawer::CameraMatrices(const Camera& camera, int width, int height, Matrix4& view,
                                 Matrix4& projection) {
    const Transform* t = camera.transform();
    view = Matrix4::View(t->position(), t->rotation());
    // A target without height would divide by zero, so it counts as square.
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    if (camera.orthographic) {
        // The orthographic size is half the visible height: 5 on a target of 200 by 100 shows 20
        // by 10 units.
        float h = camera.orthographicSize, wd = h * aspect;
        projection =
            Matrix4::Orthographic(-wd, wd, -h, h, camera.nearClipPlane, camera.farClipPlane);
    } else {
        projection = Matrix4::Perspective(camera.fieldOfView, aspect, camera.nearClipPlane,
                                          camera.farClipPlane);
    }
}

void SceneDrawer::Draw(FrameRenderer& r) {
    Camera* camera = Camera::main();
    // Without a main camera the first one listed is used; without any camera nothing is recorded.
    if (!camera && !Camera::allCameras().empty()) camera = Camera::allCameras().front();
    if (!camera) return;
    r.SetBackground(camera->backgroundColor);
    Matrix4 view, projection;
    CameraMatrices(*camera, r.width(), r.height(), view, projection);
    // The view stands on the right because it is applied to a point first.
    r.scene().Begin(projection * view, camera->transform()->position());
    Walk w{&r.scene(), camera->cullingMask, camera->transform()->rotation(), &Texts().pending, 1};
    Texts().pending.clear();
    for (const Transform* root : World::Instance().roots())
        if (root) Visit(w, root, Matrix4::Identity());
    DrawTexts(r, projection * view, camera->transform()->rotation());
}

}  // namespace engine
