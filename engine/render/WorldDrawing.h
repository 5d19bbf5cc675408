#pragma once
// Puts the window in charge of what the headless run leaves alone: the scene and canvas drawers
// on the renderer, the pointer into the UI's event system, and the window's size as the screen.
namespace engine {

class WorldDrawing {
public:
    // Once, when the window opens.
    static void Install();
    // Every frame, before it runs: the drawable's size in pixels becomes the screen's.
    static void SetScreenSize(int width, int height);
};

}  // namespace engine
