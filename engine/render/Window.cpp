/*
 * Opens an SDL window with an OpenGL ES 3.0 context, falling back to an offscreen driver where
 * that is allowed, and offers its sizes, swapping and pixel readback. Open sets the hints before
 * the video subsystem starts, because the driver is chosen there, and the GL attributes before the
 * window is created. A failure returns null with the reason in error, and the destructor undoes
 * whatever was already made. ReadPixels delivers its rows in the order WritePng stores them.
 */
#include "engine/render/Window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// A variable set to nothing counts as unset.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool IsDisplayless(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& s, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Touch screens report fingers; the mouse stays the mouse, not a second finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (s.forceOffscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // A driver chosen by the caller or the environment is respected: it skips both display checks
    // below, even when allowOffscreen is false.
    const bool asked = s.forceOffscreen || EnvSet("SDL_VIDEODRIVER");
#if defined(__linux__)
    // Without either variable no X or Wayland server can be reached; asking SDL anyway makes
    // its Wayland probe complain on stderr before it falls back.
    if (!asked && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
        if (!s.allowOffscreen) {
            error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    // Made only after the video subsystem started, so the SDL_QuitSubSystem in the destructor
    // matches a successful init on each later return.
    std::unique_ptr<Window> w(new Window());
    const char* driver = SDL_GetCurrentVideoDriver();
    w->offscreen_ = IsDisplayless(driver);
    // SDL can still end up without a display here, for instance when DISPLAY names a server that
    // does not answer.
    if (w->offscreen_ && !s.allowOffscreen && !asked) {
        error = std::string("no display (SDL fell back to its ") + driver + " driver)";
        return nullptr;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    w->window_ = SDL_CreateWindow(
        s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    // The swap interval applies to the current context, so this has to follow its creation.
    w->SetVSync(s.vsync);
    return w;
}

Window::~Window() {
    // The context goes before its window, and the video subsystem last.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const char* Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "none";
}

std::string Window::glRenderer() const {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(v ? v : "?") + " on " + (r ? r : "?");
}

// Size in pixels, for viewports and readback. On a high-density screen it can exceed PointSize,
// such as 1600 pixels for 800 points.
void Window::DrawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window_, &w, &h);
}

void Window::PointSize(int& w, int& h) const {
    SDL_GetWindowSize(window_, &w, &h);
}

void Window::SetVSync(bool on) {
    // Adaptive sync first, plain sync next; a driver without either runs free (the caller caps).
    vsync_ = on && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!on) SDL_GL_SetSwapInterval(0);
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

// Reads the back buffer, so it belongs after drawing and before Swap, which leaves that buffer's
// contents undefined.
void Window::ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) const {
    DrawableSize(w, h);
    rgba.resize(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's first row is the bottom one; images start at the top.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in. With five rows, 0 trades with 4 and 1 with 3, while the
    // middle one stays.
    for (int y = 0; y < h / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<size_t>(h - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

bool WritePng(const std::string& file, const std::vector<std::uint8_t>& rgba, int w, int h,
              std::string& error) {
    // The cast comes first so that the product is computed in size_t and not in int. A longer
    // buffer is accepted and its tail ignored.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) {
        error = "no pixels to write";
        return false;
    }
    if (!stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace engine
