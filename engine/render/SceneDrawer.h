#pragma once
// Records the 3D world into a frame: every primitive shape on an active object, seen by the main
// camera (its field of view or orthographic size, wherever its Transform has it, shakes
// included), coloured by the shape and its renderer's material, crumbling by the material's
// dissolve value; animated objects drawn in their procedural pose; playing particle systems as
// short bursts of glowing flakes; texts of the world (TextMesh) facing the camera, from the glyph
// atlas, after the shapes and hidden by those in front. An inactive object draws nothing, nor
// does anything below it; an object whose Renderer is disabled draws nothing itself. UI objects
// are left to the canvas drawer (a model view there draws the 3D objects below it).
#include "engine/core/Quaternion.h"
#include "engine/render/Matrix4.h"

namespace engine {

class Camera;
class FrameRenderer;
class Material;
class SceneRenderer;
class Transform;

class SceneDrawer {
public:
    static void Draw(FrameRenderer& renderer);

    // A camera's view and projection for a target of this many pixels.
    static void CameraMatrices(const Camera& camera, int width, int height, Matrix4& view,
                               Matrix4& projection);
    // How far a material crumbles, 0..1: "_Dissolve" as it is, or the building's
    // "_DissolveMaskOffset" (about -0.1 whole to 1.4 ruined), so a ruined floor keeps a stump (at
    // most 0.7).
    static float DissolveOf(const Material& material);
    // Records what the objects below `root` (not root itself) draw into `scene`, with `parent`
    // as root's placement, the layers of `cullingMask` only; flakes face `facing`; below 1,
    // `alpha` fades them all.
    static void DrawChildren(SceneRenderer& scene, const Transform& root, const Matrix4& parent,
                             int cullingMask, Quaternion facing, float alpha = 1);
    // The object's placement as the chain of its local transforms.
    static Matrix4 LocalToWorld(const Transform& t);
};

}  // namespace engine
