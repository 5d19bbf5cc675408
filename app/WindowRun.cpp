#include "app/WindowRun.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/AutoplayHand.h"
#include "app/OpenWindowFlag.h"
#include "app/Startup.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowInput.h"
#include "engine/render/WorldDrawing.h"
#include "game/GameInfo.h"

namespace app {
namespace {

constexpr float kFixedStep = 1.0f / 60.0f;
// With nothing changing on screen the loop wakes this often (frame time in ms), so the game's
// timers still run but the machine rests; without vertical sync, busy frames are held to 60/s.
constexpr Uint32 kIdleFrameMs = 66;
constexpr Uint32 kBusyFrameMs = 16;

}  // namespace

WindowOutcome RunWindow(const Options& options) {
    WindowOutcome out;
    const bool screenshot = !options.screenshot.empty();
    engine::WindowSettings settings;
    settings.title = game::kGameName;
    settings.allowOffscreen = screenshot;
    settings.vsync = !screenshot;
    if (options.screenWidth > 0 && options.screenHeight > 0) {
        settings.width = options.screenWidth;
        settings.height = options.screenHeight;
    }
    std::string error;
    // Our own handlers turn SIGINT and SIGTERM into a quit that saves; SDL's would only post an
    // event that a stalled frame might never read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    auto window = engine::Window::Open(settings, error);
    // Nothing has run yet, so a game without a window can still go on headless; a screenshot
    // without rendering is a failure.
    auto fail = [&](std::string reason) {
        if (screenshot) {
            std::fprintf(stderr, "floorfall: %s\n", reason.c_str());
            out.exitCode = 1;
        } else {
            out.noWindow = true;
            out.reason = std::move(reason);
        }
        return out;
    };
    if (!window) return fail(error);
    engine::FrameRenderer renderer;
    if (!renderer.Init(error)) return fail("cannot start the renderer: " + error);
    engine::Log::Info("window on " + std::string(window->videoDriver()) + ", " +
                      window->glRenderer());
    // The game lays itself out on the window's pixels from the first frame on.
    int drawableWidth = 0, drawableHeight = 0;
    window->DrawableSize(drawableWidth, drawableHeight);
    engine::WorldDrawing::SetScreenSize(drawableWidth, drawableHeight);
    LogScreen();
    renderer.skipUnchanged = !screenshot;
    engine::FrameRenderer::Attach(&renderer);
    engine::WorldDrawing::Install();
    engine::WindowInput input(*window);

    const long frames = options.minutes
                            ? *options.minutes * 60 * 60
                            : options.frames.value_or(screenshot ? 60 : 0);  // 0: until closed
    AutoplayHand hand(options);
    OpenWindowFlag look(options.open, frames);
    long frame = 0;
    bool running = true;
    Uint64 last = SDL_GetPerformanceCounter();
    const double tick = static_cast<double>(SDL_GetPerformanceFrequency());
    std::vector<std::uint8_t> pixels;
    while (running) {
        Uint32 started = SDL_GetTicks();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!input.Handle(e)) running = false;
        if (QuitSignal()) running = false;  // the system asks us to stop: quit as a phone would
        if (!running) break;
        if (input.changed()) renderer.ForceRedraw();
        input.ClearChanged();

        int w, h;
        window->DrawableSize(w, h);
        renderer.SetTargetSize(w, h);
        engine::WorldDrawing::SetScreenSize(w, h);
        Uint64 now = SDL_GetPerformanceCounter();
        float dt =
            screenshot ? kFixedStep : std::min(static_cast<float>((now - last) / tick), 0.1f);
        last = now;
        look.Step(frame);
        if (look.opened())
            hand.LetGo();
        else
            hand.Step(dt);
        hand.FrameStarts();
        engine::App::Frame(dt);
        hand.FrameEnds();
        ++frame;

        const bool lastFrame = frames > 0 && frame >= frames;
        if (lastFrame && screenshot) {
            // Read before the swap: afterwards the back buffer's contents are undefined.
            int pw, ph;
            window->ReadPixels(pixels, pw, ph);
            for (size_t i = 3; i < pixels.size(); i += 4)
                pixels[i] = 255;
            if (!engine::WritePng(options.screenshot, pixels, pw, ph, error)) {
                std::fprintf(stderr, "floorfall: %s\n", error.c_str());
                out.exitCode = 1;
            } else {
                std::printf("%s: wrote %dx%d screenshot to %s after %ld frames\n", game::kGameName,
                            pw, ph, options.screenshot.c_str(), frame);
            }
        }
        if (renderer.drew()) window->Swap();
        if (lastFrame || hand.Over()) break;
        if (!screenshot) {
            Uint32 budget = renderer.drew() ? (window->vsync() ? 0 : kBusyFrameMs) : kIdleFrameMs;
            Uint32 spent = SDL_GetTicks() - started;
            if (spent < budget) {
                // Waiting on events keeps the window responsive while it rests.
                SDL_WaitEventTimeout(nullptr, static_cast<int>(budget - spent));
            }
        }
    }
    if (!hand.Finish() && out.exitCode == 0) out.exitCode = 1;
    if (!QuitSignal() && !look.Finish()) out.exitCode = 1;
    engine::FrameRenderer::Attach(nullptr);
    engine::App::Quit();
    engine::PlayerPrefs::Close();
    if (int signal = QuitSignal()) {
        std::printf("%s: stopped by signal %d after %ld frames in a window; the game is saved\n",
                    game::kGameName, signal, frame);
        out.exitCode = QuitSignalStatus(signal);
    } else if (!screenshot) {
        std::printf("%s: ran %ld frames in a window\n", game::kGameName, frame);
    }
    return out;
}

}  // namespace app
