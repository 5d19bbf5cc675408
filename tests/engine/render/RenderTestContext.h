#pragma once
// One offscreen window with a GL ES 3 context and a renderer for the render tests, opened once
// per process. When no context can be made at all the tests skip with the reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FrameRenderer.h"
#include "engine/render/Window.h"

namespace render_test {

struct Context {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::FrameRenderer> renderer;
    std::string error;
    int width = 0, height = 0;

    // The shared context, opened on first use at 200 × 200 points.
    static Context& Get();
    // Reads the framebuffer; (x, y) counted from the lower-left corner.
    void Read();
    struct Pixel {
        int r, g, b;
    };
    Pixel At(int x, int y) const;
    // Pixels in a rectangle (lower-left origin) whose colour is near `c` (each channel within
    // `tolerance` of 0..255).
    int CountNear(int x0, int y0, int x1, int y1, Pixel c, int tolerance) const;

    std::vector<std::uint8_t> pixels;
};

#define REQUIRE_GL(ctx)                                                                 \
    do {                                                                                \
        if (!(ctx).renderer) GTEST_SKIP() << "no OpenGL ES 3 context: " << (ctx).error; \
    } while (0)

}  // namespace render_test
