#pragma once
// The renderer of one GL context: the scene pass, the UI pass, the glyph atlas and the sprite
// textures. A frame is recorded first (shapes, then UI layers in draw order) and drawn at
// EndFrame, so whoever walks the world can do it in any order it likes. Attached to the frame
// loop, it walks the world in the Draw stage through the drawers registered with it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiRenderer.h"

namespace engine {

class FrameRenderer {
public:
    // Records one part of the world into the frame (the scene, the canvases).
    using Drawer = void (*)(FrameRenderer&);

    FrameRenderer() = default;
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Needs a current GL ES 3 context; loads the default font (a missing font is a warning).
    bool Init(std::string& error);

    void BeginFrame(int width, int height, Color clear);
    void EndFrame();
    int width() const { return width_; }
    int height() const { return height_; }

    SceneRenderer& scene() { return scene_; }
    // A further 3D pass of this frame, drawn where the UI places it (models in the UI): its
    // number, or -1 when no pass can be made. The passes are kept from frame to frame.
    // A pass seen straight from the screen (an overlay's) is lit from the viewer's side, so a
    // model facing the player shows its lit front.
    int BeginUiScene(const Matrix4& viewProjection, Vector3 cameraPosition, bool fromScreen);
    SceneRenderer& uiScene(int index) { return *uiScenes_[static_cast<size_t>(index)]; }
    int uiSceneCount() const { return uiScenesUsed_; }
    UiRenderer& ui() { return ui_; }
    FontAtlas& font() { return font_; }
    TextureCache& textures() { return textures_; }
    SceneLighting lighting;

    // What the last frame recorded (its draw data), hashed. Equal draw data hashes alike and
    // draws the same pixels; different draw data hashes alike only by a 64-bit collision (odds
    // about 1 in 1.8e19 per pair of frames). Frames that draw the same pixels from different
    // data hash differently, and are simply drawn.
    std::uint64_t frameHash() const { return hash_; }
    // With this set, a frame that records what the last drawn one did is not drawn again; the
    // window then neither swaps nor hurries (the picture on screen is still right).
    bool skipUnchanged = false;
    // Whether the last EndFrame drew (false: skipped as unchanged).
    bool drew() const { return drew_; }
    // The next frame draws whatever it holds (after a resize or an exposed window).
    void ForceRedraw() { drawnHash_ = 0; }
    // The drawable size the Draw stage renders at; the window sets it.
    void SetTargetSize(int width, int height);
    // The colour behind everything when no camera gives one.
    Color background{0.42f, 0.55f, 0.68f, 1};
    // This frame's colour behind everything (a camera's background).
    void SetBackground(Color c) { clear_ = c; }

    // Makes this renderer draw the world in every frame's Draw stage (nullptr: none does).
    static void Attach(FrameRenderer* renderer);
    static FrameRenderer* attached();
    // Adds a drawer run in every attached frame, in the order added; adding twice keeps one.
    static void AddDrawer(Drawer drawer);
    // Records the world with every drawer and draws it: what the Draw stage does.
    void DrawWorld();

private:
    static void DrawStage();
    static void DrawUiScene(void* self, int index);

    SceneRenderer scene_;
    std::vector<std::unique_ptr<SceneRenderer>> uiScenes_;
    std::vector<bool> uiFromScreen_;
    int uiScenesUsed_ = 0;
    UiRenderer ui_;
    FontAtlas font_;
    TextureCache textures_;
    int width_ = 0, height_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    Color clear_;
    std::uint64_t hash_ = 0;
    std::uint64_t drawnHash_ = 0;
    bool drew_ = false;
    bool ready_ = false;
};

}  // namespace engine
