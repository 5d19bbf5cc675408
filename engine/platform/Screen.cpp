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
    Rect safeArea;
    int sleepTimeout = Screen::SystemSetting;
};

State& S() {
    static State state;
    static ResetHook hook([] { state = State{}; });
    return state;
}

Rect Clip(Rect r, int w, int h) {
    float x0 = std::clamp(r.xMin(), 0.0f, static_cast<float>(w));
    float y0 = std::clamp(r.yMin(), 0.0f, static_cast<float>(h));
    float x1 = std::clamp(r.xMax(), x0, static_cast<float>(w));
    float y1 = std::clamp(r.yMax(), y0, static_cast<float>(h));
    return Rect::MinMaxRect(x0, y0, x1, y1);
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

Rect Screen::safeArea() {
    const State& s = S();
    Rect full(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
    return s.safeAreaSet ? Clip(s.safeArea, s.width, s.height) : full;
}

int Screen::sleepTimeout() {
    return S().sleepTimeout;
}

void Screen::SetResolution(int width, int height) {
    S().width = std::max(1, width);
    S().height = std::max(1, height);
}

void Screen::SetSafeArea(Rect area) {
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
