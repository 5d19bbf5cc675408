#pragma once
// The screen as the UI lays itself out on it: the platform's screen size in pixels, and a count
// that grows whenever that size changes, so canvases know to lay themselves out again.
#include "engine/core/Vector2.h"

namespace engine {

class UiScreen {
public:
    static Vector2 Size();
    static float width() { return Size().x; }
    static float height() { return Size().y; }
    // Sets the platform's screen size (rounded to whole pixels), as the window or a test does.
    static void SetSize(Vector2 pixels);
    static unsigned generation();
};

}  // namespace engine
