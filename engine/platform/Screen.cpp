/*
 * Keeps one process-wide screen state, created on first use, which the setters change and the
 * getters read. The safe area is stored as given and clipped when read, so it and the resolution
 * may be set in either order. Until one is set, the whole screen is returned.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

#include "engine/core/Reset.h"

namespace engine {
namespace {

struct State {
    int width = 1080;
    int height = 1920;
    float dpi = 440;
    bool safeAreaSet = false;
    Screen::Area safeArea;
    int sleepTimeout = Screen::SystemSetting;
};

State& S() {
    static State state;
    static ResetHook hook([] { state = State{}; });
    return state;
}

// Cuts r to the screen. The far edges are clamped from x0 and y0 upwards, so the size never goes
// negative: on a 1080 wide screen, x -50 with width 200 becomes x 0 with width 150.
Screen::Area Clip(Screen::Area r, int w, int h) {
    float x0 = std::clamp(r.x, 0.0f, static_cast<float>(w));
    float y0 = std::clamp(r.y, 0.0f, static_cast<float>(h));
    float x1 = std::clamp(r.x + r.width, x0, static_cast<float>(w));
    float y1 = std::clamp(r.y + r.height, y0, static_cast<float>(h));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

int Screen::width() {
    return S().width;
}

int Screen::height() {
    return S().height;
}

float Screen::dpi() {
    return S().dpi;
}

Screen::Area Screen::safeArea() {
    const State& s = S();
    Area full{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    return s.safeAreaSet ? Clip(s.safeArea, s.width, s.height) : full;
}

int Screen::sleepTimeout() {
    return S().sleepTimeout;
}

void Screen::SetResolution(int width, int height) {
    S().width = std::max(1, width);
    S().height = std::max(1, height);
}

void Screen::SetSafeArea(Area area) {
    S().safeAreaSet = true;
    S().safeArea = area;
}

void Screen::SetDpi(float dpi) {
    if (dpi > 0) S().dpi = dpi;
}

void Screen::SetSleepTimeout(int value) {
    S().sleepTimeout = value;
}

}  // namespace engine
