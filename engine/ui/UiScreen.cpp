#include "engine/ui/UiScreen.h"

#include <cmath>

#include "engine/platform/Screen.h"

namespace engine {
namespace {

struct State {
    Vector2 lastSeen{-1, -1};
    unsigned generation = 0;
};

// Only a memory of what was seen: the size itself is the platform's, reset with it.
State& S() {
    static State state;
    return state;
}

}  // namespace

Vector2 UiScreen::Size() {
    State& s = S();
    Vector2 v{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // Degenerate sizes would make every scale factor infinite.
    if (v.x < 1) v.x = 1;
    if (v.y < 1) v.y = 1;
    if (!(v == s.lastSeen)) {
        s.lastSeen = v;
        ++s.generation;
    }
    return v;
}

void UiScreen::SetSize(Vector2 pixels) {
    Screen::SetResolution(static_cast<int>(std::lround(pixels.x)),
                          static_cast<int>(std::lround(pixels.y)));
    Size();
}

unsigned UiScreen::generation() {
    Size();
    return S().generation;
}

}  // namespace engine
