#pragma once
// The device's screen as the game sees it: size in pixels, the safe area (the part not under a
// notch or rounded corner), pixel density and the sleep setting. Set by the window, by the
// command line, or by a test; a restart of the runtime goes back to the defaults, a portrait
// phone of 1080 x 1920.
namespace engine {

class Screen {
public:
    // A rectangle in pixels from the lower-left corner.
    struct Area {
        float x = 0, y = 0, width = 0, height = 0;
        constexpr bool operator==(const Area&) const = default;
    };

    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int width();
    static int height();
    static float dpi();
    // Follows the size unless one was set; always within the screen.
    static Area safeArea();
    static int sleepTimeout();

    // A size of at least 1 x 1; the safe area is clipped to it.
    static void SetResolution(int width, int height);
    static void SetSafeArea(Area area);
    static void SetDpi(float dpi);
    static void SetSleepTimeout(int value);
};

}  // namespace engine
