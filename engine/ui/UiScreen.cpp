#include "engine/ui/UiScreen.h"

#include "engine/core/Reset.h"

namespace engine {
namespace {

// A phone held upright: the size the UI was designed for.
constexpr Vector2 kDefaultSize{1080, 1920};

struct State {
    Vector2 size = kDefaultSize;
    UiScreen::Source source = nullptr;
    Vector2 lastSeen = kDefaultSize;
    unsigned generation = 0;
};

State& S() {
    static State state;
    // The wired source is code and stays; the size set by a test goes back to the default.
    static ResetHook hook([] {
        state.size = kDefaultSize;
        ++state.generation;
    });
    return state;
}

}  // namespace

Vector2 UiScreen::Size() {
    State& s = S();
    Vector2 v = s.source ? s.source() : s.size;
    // Degenerate sizes would make every scale factor infinite; a window being minimised reports
    // them for a frame.
    if (v.x < 1) v.x = 1;
    if (v.y < 1) v.y = 1;
    if (!(v == s.lastSeen)) {
        s.lastSeen = v;
        ++s.generation;
    }
    return v;
}

void UiScreen::SetSize(Vector2 pixels) {
    S().size = pixels;
    Size();
}

void UiScreen::SetSource(Source source) {
    S().source = source;
    Size();
}

unsigned UiScreen::generation() {
    Size();
    return S().generation;
}

}  // namespace engine
