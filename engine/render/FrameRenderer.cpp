/*
 * Records a frame and draws it in one go: BeginFrame resets the passes, callers fill the scene, UI
 * scenes and UI, and EndFrame hashes what was recorded and then issues the GL calls or skips them.
 * The attached renderer and the drawer list are process-wide statics, which lets the static stage
 * handler find them. Init must succeed before anything is drawn; until then EndFrame still hashes
 * but touches no GL.
 */
#include "engine/render/FrameRenderer.h"

#include <GLES3/gl3.h>

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/render/FrameHash.h"

namespace engine {
namespace {

FrameRenderer*& Current() {
    static FrameRenderer* current = nullptr;
    return current;
}

std::vector<FrameRenderer::Drawer>& Drawers() {
    static std::vector<FrameRenderer::Drawer> drawers;
    return drawers;
}

}  // namespace

FrameRenderer::~FrameRenderer() {
    // Only the attached renderer detaches itself; destroying another one leaves the Draw stage
    // alone.
    if (Current() == this) Attach(nullptr);
}

bool FrameRenderer::Init(std::string& error) {
    if (!scene_.Init(error)) return false;
    if (!ui_.Init(font_.size(), error)) return false;
    textures_.Init();
    // Without the font the game is still playable; its texts just do not show.
    std::string fontError;
    if (!font_.Load(FontAtlas::kDefaultFont, fontError))
        Log::Warning(fontError + "; texts will not be drawn");
    ready_ = true;
    return true;
}

void FrameRenderer::BeginFrame(int width, int height, Color clear) {
    width_ = width;
    height_ = height;
    clear_ = clear;
    scene_.Begin(Matrix4(), Vector3::zero());
    // Only the count goes back to zero. The pass objects stay in uiScenes_ and are reused, so Init
    // runs again only when a frame needs more passes than any before it.
    uiScenesUsed_ = 0;
    ui_.Begin();
}

int FrameRenderer::BeginUiScene(const Matrix4& viewProjection, Vector3 cameraPosition,
                                bool fromScreen) {
    if (!ready_) return -1;
    if (uiScenesUsed_ == static_cast<int>(uiScenes_.size())) {
        auto scene = std::make_unique<SceneRenderer>();
        std::string error;
        if (!scene->Init(error)) {
            Log::Warning("models in the UI are not drawn: " + error);
            return -1;
        }
        uiScenes_.push_back(std::move(scene));
        uiFromScreen_.push_back(false);
    }
    uiFromScreen_[static_cast<size_t>(uiScenesUsed_)] = fromScreen;
    SceneRenderer& s = *uiScenes_[static_cast<size_t>(uiScenesUsed_)];
    s.Begin(viewProjection, cameraPosition);
    return uiScenesUsed_++;
}

void FrameRenderer::DrawUiScene(void* self, int index) {
    auto* r = static_cast<FrameRenderer*>(self);
    // Also catches the -1 that BeginUiScene returns on failure, so a caller may hand it on
    // unchecked.
    if (index < 0 || index >= r->uiScenesUsed_) return;
    // A copy, so turning the light for one pass does not reach the others.
    SceneLighting l = r->lighting;
    // The scene's light comes from behind the viewer's shoulder; the overlay's viewer looks
    // along -z, so the light's depth is turned round to match.
    if (r->uiFromScreen_[static_cast<size_t>(index)]) l.toLight.z = std::fabs(l.toLight.z);
    r->uiScenes_[static_cast<size_t>(index)]->Draw(l);
}

void FrameRenderer::EndFrame() {
    std::uint64_t h = FrameHash::Mix(FrameHash::kSeed, &clear_, sizeof clear_);
    h = FrameHash::Mix(h, &width_, sizeof width_);
    h = FrameHash::Mix(h, &height_, sizeof height_);
    h = scene_.Hash(h);
    for (int i = 0; i < uiScenesUsed_; ++i)
        h = uiScenes_[static_cast<size_t>(i)]->Hash(h);
    hash_ = ui_.Hash(h);
    drew_ = false;
    if (!ready_) return;
    // Changed glyph rows force a draw even when the hash matches.
    if (skipUnchanged && hash_ == drawnHash_ && !font_.dirty()) return;
    drawnHash_ = hash_;
    drew_ = true;
    glViewport(0, 0, width_, height_);
    // glClear obeys the scissor box and the depth mask, so both are reset before it; otherwise
    // parts of the old picture or depth could survive.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clear_.r, clear_.g, clear_.b, 1);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_.Draw(lighting);
    ui_.Draw(font_, &FrameRenderer::DrawUiScene, this);
}

void FrameRenderer::SetTargetSize(int width, int height) {
    targetWidth_ = width;
    targetHeight_ = height;
}

void FrameRenderer::Attach(FrameRenderer* renderer) {
    Current() = renderer;
    if (renderer)
        App::AddStageHandler(FrameStage::Draw, &FrameRenderer::DrawStage);
    else
        App::RemoveStageHandler(FrameStage::Draw, &FrameRenderer::DrawStage);
}

FrameRenderer* FrameRenderer::attached() {
    return Current();
}

void FrameRenderer::AddDrawer(Drawer drawer) {
    for (Drawer d : Drawers())
        if (d == drawer) return;
    Drawers().push_back(drawer);
}

void FrameRenderer::DrawWorld() {
    // BeginFrame comes first because it sets clear_; a drawer's SetBackground then replaces that
    // colour before EndFrame reads it.
    BeginFrame(targetWidth_, targetHeight_, background);
    for (Drawer d : Drawers())
        d(*this);
    EndFrame();
}

void FrameRenderer::DrawStage() {
    if (FrameRenderer* r = Current()) r->DrawWorld();
}

}  // namespace engine
