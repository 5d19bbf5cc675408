/*
 * Wires the renderer and the window's pointer input to the scene, the canvases and the UI by
 * registering plain function pointers, then passes on size changes.
 */
#include "engine/render/WorldDrawing.h"

#include "engine/platform/Screen.h"
#include "engine/render/CanvasDrawer.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/WindowInput.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void WorldDrawing::Install() {
    FrameRenderer::AddDrawer(&SceneDrawer::Draw);
    FrameRenderer::AddDrawer(&CanvasDrawer::Draw);
    PointerSink sink;
    // The lambdas capture nothing, so they convert to PointerSink's function pointers, and they
    // ask for the current event system at each event.
    sink.move = [](Vector2 p) { EventSystem::current().PointerMove(p); };
    sink.down = [](Vector2 p) { EventSystem::current().PointerDown(p); };
    sink.up = [](Vector2 p) { EventSystem::current().PointerUp(p); };
    sink.leave = [] { EventSystem::current().PointerLeave(); };
    WindowInput::SetPointerSink(sink);
}

void WorldDrawing::SetScreenSize(int width, int height) {
    // A size without area is ignored and the screen keeps its previous one.
    if (width < 1 || height < 1) return;
    // The UI lays itself out on Screen, so this reaches the canvases too.
    if (Screen::width() != width || Screen::height() != height)
        Screen::SetResolution(width, height);
}

}  // namespace engine
