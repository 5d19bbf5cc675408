#include "engine/render/WorldDrawing.h"

#include "engine/graphics/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/render/CanvasDrawer.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/WindowInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiScreen.h"

namespace engine {

void WorldDrawing::WireUiToCameras() {
    UiCameraBridge bridge;
    bridge.screenPointToRay = [](const Component* camera, Vector2 p, Vector3& origin,
                                 Vector3& direction) {
        const auto* c = dynamic_cast<const Camera*>(camera);
        if (!c) return false;
        Ray ray = c->ScreenPointToRay({p.x, p.y, 0});
        origin = ray.origin;
        direction = ray.direction;
        return true;
    };
    bridge.worldToScreenPoint = [](const Component* camera, Vector3 world, Vector2& screen) {
        const auto* c = dynamic_cast<const Camera*>(camera);
        if (!c) return false;
        Vector3 s = c->WorldToScreenPoint(world);
        screen = {s.x, s.y};
        return s.z > 0;
    };
    bridge.mainCamera = []() -> Component* { return Camera::main(); };
    UiCamera::SetBridge(std::move(bridge));
    UiScreen::SetSource([] {
        return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    });
}

void WorldDrawing::Install() {
    FrameRenderer::AddDrawer(&SceneDrawer::Draw);
    FrameRenderer::AddDrawer(&CanvasDrawer::Draw);
    PointerSink sink;
    sink.move = [](Vector2 p) { EventSystem::current().PointerMove(p); };
    sink.down = [](Vector2 p) { EventSystem::current().PointerDown(p); };
    sink.up = [](Vector2 p) { EventSystem::current().PointerUp(p); };
    sink.leave = [] { EventSystem::current().PointerLeave(); };
    WindowInput::SetPointerSink(sink);
}

void WorldDrawing::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) return;
    if (Screen::width() != width || Screen::height() != height)
        Screen::SetResolution(width, height);
    // For a UI not wired to Screen (tests), its own size follows too.
    Vector2 ui{static_cast<float>(width), static_cast<float>(height)};
    if (!(UiScreen::Size() == ui)) UiScreen::SetSize(ui);
}

}  // namespace engine
