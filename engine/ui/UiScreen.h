#pragma once
// The size of the screen the UI lays itself out on, in pixels. Until the platform's screen facts
// are wired in, the UI keeps its own value; a test or the command line sets it.
#include "engine/core/Vector2.h"

namespace engine {

class UiScreen {
public:
    using Source = Vector2 (*)();

    static Vector2 Size();
    static float width() { return Size().x; }
    static float height() { return Size().y; }
    // Sets the size the UI uses when no source is wired.
    static void SetSize(Vector2 pixels);
    // Lets the platform's screen answer instead; nullptr goes back to the value set here.
    static void SetSource(Source source);
    // Grows whenever the size the UI sees changes, so layouts know to refresh.
    static unsigned generation();
};

}  // namespace engine
