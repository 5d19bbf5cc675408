#pragma once
// The window mode of the executable: a window, the renderer on the frame loop, input from the
// mouse and touch, and screenshots for tests and CI.
#include <string>

#include "app/CommandLine.h"

namespace app {

struct WindowOutcome {
    int exitCode = 0;
    // No display, or no window or renderer on it: nothing ran, and the caller goes on headless
    // with `reason` told in one line.
    bool noWindow = false;
    std::string reason;
};

// Runs until the window closes, or for --frames frames; with --screenshot, renders the frames
// (offscreen when there is no display) and writes the last one as a PNG.
WindowOutcome RunWindow(const Options& options);

}  // namespace app
