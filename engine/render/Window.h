#pragma once
// The SDL2 window with its OpenGL ES 3.0 context: portrait by default, resizable, high-DPI
// aware, with vertical sync when the driver offers it. SDL picks its offscreen driver (EGL on
// Mesa) when there is no display; a window that needs a display says so instead of opening.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Floorfall";
    int width = 540, height = 960;  // in screen points; high-DPI screens give more pixels
    bool vsync = true;
    // False: refuse SDL's display-less drivers unless SDL_VIDEODRIVER asked for one.
    bool allowOffscreen = false;
    // Always SDL's offscreen driver, display or not (tests, benchmarks).
    bool forceOffscreen = false;
};

class Window {
public:
    // Opens video, the window and the context; nullptr with a one-line reason when it cannot.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    const char* videoDriver() const;
    // Running on a driver that shows nothing (offscreen, dummy).
    bool offscreen() const { return offscreen_; }
    std::string glRenderer() const;

    // The framebuffer in pixels, and the window in points (mouse coordinates).
    void DrawableSize(int& w, int& h) const;
    void PointSize(int& w, int& h) const;
    void SetVSync(bool on);
    bool vsync() const { return vsync_; }
    void Swap();
    // The framebuffer as it is now, top row first, RGBA.
    void ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool vsync_ = false;
};

// Writes RGBA pixels (top row first) as a PNG; false with a reason when the file cannot be made.
bool WritePng(const std::string& file, const std::vector<std::uint8_t>& rgba, int w, int h,
              std::string& error);

}  // namespace engine
