#pragma once
// A window whose host drives the frames: the host calls back once per display refresh and the
// program's own loop never runs. A browser page is such a host; its canvas fills the page at the
// device's pixel ratio, touches and the mouse become the pointer, and a hidden page pauses and
// saves as a phone app in the background does.
#include <string>

namespace engine {

struct HostedWindowSettings {
    // Frames to run before quitting the way a phone app quits (the game saves); 0: no end.
    long frames = 0;
};

class HostedWindow {
public:
    // Makes the drawing context and hands the frames to the host. Returns false with a reason
    // when no context can be made; when it succeeds the host owns the loop, and on a browser the
    // call does not come back.
    static bool Run(const HostedWindowSettings& settings, std::string& error);
};

}  // namespace engine
