/*
 * Opens the shared context once and turns its framebuffer into comparable pixels; At and CountNear
 * see only what the last Read copied.
 */
#include "tests/engine/render/RenderTestContext.h"

#include <cstdlib>

namespace render_test {

Context& Context::Get() {
    static Context c = [] {
        Context ctx;
        engine::WindowSettings s;
        s.width = s.height = 200;
        s.vsync = false;
        s.forceOffscreen = true;
        ctx.window = engine::Window::Open(s, ctx.error);
        if (!ctx.window) return ctx;
        auto r = std::make_unique<engine::FrameRenderer>();
        // The renderer stays null on failure, which is what REQUIRE_GL checks, even though the
        // window is open.
        if (!r->Init(ctx.error)) return ctx;
        ctx.renderer = std::move(r);
        ctx.window->DrawableSize(ctx.width, ctx.height);
        return ctx;
    }();
    return c;
}

void Context::Read() {
    window->ReadPixels(pixels, width, height);
}

Context::Pixel Context::At(int x, int y) const {
    // Rows are stored top first, so y is flipped: at height 200, y = 0 reads row 199.
    size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

// x1 and y1 are exclusive: (0, 95) to (75, 105) covers 75 × 10 pixels.
int Context::CountNear(int x0, int y0, int x1, int y1, Pixel c, int tol) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Pixel p = At(x, y);
            if (std::abs(p.r - c.r) <= tol && std::abs(p.g - c.g) <= tol &&
                std::abs(p.b - c.b) <= tol)
                ++n;
        }
    return n;
}

}  // namespace render_test
