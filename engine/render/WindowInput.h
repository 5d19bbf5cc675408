#pragma once
// Turns the window's events into what the engine understands: mouse and touch become one
// pointer in screen pixels (origin lower-left, y up, as the UI counts), focus and minimising
// become the phone's focus and pause, keys go to Input (Escape and a phone's back button both as
// Escape), and a close asks to quit. One finger at a time acts as the pointer; the mouse counts
// only with its left button.
#include "engine/core/Vector2.h"

union SDL_Event;

namespace engine {

class Window;

// Where pointer input goes; the UI plugs its event system in. Any entry may be null.
struct PointerSink {
    void (*move)(Vector2) = nullptr;
    void (*down)(Vector2) = nullptr;
    void (*up)(Vector2) = nullptr;
    void (*leave)() = nullptr;
};

class WindowInput {
public:
    explicit WindowInput(const Window& window) : window_(window) {}

    // Handles one event; false when the window asks to close.
    bool Handle(const SDL_Event& event);
    // The window was exposed, resized or refocused: the next frame must draw.
    bool changed() const { return changed_; }
    void ClearChanged() { changed_ = false; }

    static void SetPointerSink(PointerSink sink);
    static const PointerSink& pointerSink();

    // Window points (y down) to screen pixels (y up).
    Vector2 PointsToPixels(float x, float y) const;

private:
    const Window& window_;
    bool changed_ = true;
    bool mouseDown_ = false;
    long long finger_ = -1;  // the finger acting as the pointer, or -1
};

}  // namespace engine
