#pragma once
// The device's screen as the game sees it: size in pixels, the safe area (the part not under a
// notch or rounded corner), pixel density and the sleep setting. Set by the window, by the
// command line, or by a test; a restart of the runtime goes back to the defaults, a portrait
// phone of 1080 x 1920.
#include "engine/core/Rect.h"

namespace engine {

class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int width();
    static int height();
    static float dpi();
    // Follows the size unless one was set; always within the screen.
    static Rect safeArea();
    static int sleepTimeout();

    // A size of at least 1 x 1; the safe area is clipped to it.
    static void SetResolution(int width, int height);
    static void SetSafeArea(Rect area);
    static void SetDpi(float dpi);
    static void SetSleepTimeout(int value);
};

}  // namespace engine
