// The window mode where the host drives the frames (a browser page): the engine's hosted window
// takes the loop, so this only passes the flags on. The desktop's counterpart is WindowRun.cpp;
// a build has one of the two.
#include <cstdio>

#include "app/WindowRun.h"
#include "engine/render/HostedWindow.h"

namespace app {

WindowOutcome RunWindow(const Options& options) {
    WindowOutcome out;
    if (!options.screenshot.empty()) {
        std::fprintf(stderr,
                     "floorfall: --screenshot needs the desktop window; here the host "
                     "takes its own screenshots\n");
        out.exitCode = 1;
        return out;
    }
    engine::HostedWindowSettings settings;
    settings.frames = options.frames.value_or(0);
    std::string error;
    if (!engine::HostedWindow::Run(settings, error)) {
        out.noWindow = true;
        out.reason = error;
    }
    return out;
}

}  // namespace app
