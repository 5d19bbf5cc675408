// The cost of a frame of 2 000 shapes and 200 UI elements (150 images, some filled, and 50 texts
// in Chinese and Latin) at the portrait window's 540 × 960. There is no GPU here: Mesa's
// llvmpipe rasterises in software on the CPU, so the figures are a software renderer's. The
// frame is waited for (glFinish) so the time is the drawing, not the queueing.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/ImageFill.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;

struct Bench {
    std::unique_ptr<Window> window;
    std::unique_ptr<FrameRenderer> renderer;
    std::vector<TextLayout> texts = std::vector<TextLayout>(50);
    int w = 0, h = 0;

    static Bench& Get() {
        static Bench b = [] {
            Bench x;
            WindowSettings s;
            s.vsync = false;
            s.forceOffscreen = true;
            std::string error;
            x.window = Window::Open(s, error);
            if (!x.window) return x;
            x.renderer = std::make_unique<FrameRenderer>();
            if (!x.renderer->Init(error)) x.renderer.reset();
            x.window->DrawableSize(x.w, x.h);
            return x;
        }();
        return b;
    }

    // A town of shapes seen from above and in front, and a HUD over it.
    void Record(float t) {
        FrameRenderer& r = *renderer;
        r.BeginFrame(w, h, Color(0.4f, 0.5f, 0.6f));
        Quaternion look = Quaternion::Euler(30, 0, 0);
        Matrix4 view = Matrix4::View({0, 18, -30}, look);
        Matrix4 proj = Matrix4::Perspective(60, static_cast<float>(w) / h, 0.3f, 200);
        r.scene().Begin(proj * view, {0, 18, -30});
        for (int i = 0; i < 2000; ++i) {
            float x = static_cast<float>(i % 50) - 25, z = static_cast<float>(i / 50);
            auto kind = static_cast<MeshKind>(i % 5);
            Matrix4 m = Matrix4::TRS({x, 0.5f + 0.2f * static_cast<float>((i * 7) % 3), z},
                                     Quaternion::Euler(0, t * 30 + static_cast<float>(i), 0),
                                     {0.6f, 0.6f, 0.6f});
            r.scene().Add(kind, m, Color(0.3f + 0.1f * (i % 7), 0.5f, 0.4f),
                          i % 10 == 0 ? 0.3f : 0.0f);
        }
        r.ui().BeginLayer(
            Matrix4::Orthographic(0, static_cast<float>(w), 0, static_cast<float>(h), -1, 1),
            false);
        for (int i = 0; i < 150; ++i) {
            float x = static_cast<float>((i % 10) * 54), y = static_cast<float>((i / 10) * 64);
            Vector3 c[4] = {{x, y, 0}, {x, y + 50, 0}, {x + 50, y + 50, 0}, {x + 50, y, 0}};
            if (i % 3 == 0) {
                FillPolygon f;
                FillPolygon::Build(FillKind::Radial360, 0, true, 0.3f + 0.004f * i, f);
                r.ui().AddFill(c, f, Color(1, 0.8f, 0.2f, 0.9f), 0);
            } else {
                r.ui().AddQuad(c, Color(0.2f, 0.2f, 0.25f, 0.8f), 0);
            }
        }
        TextStyle style;
        style.fontSize = 22;
        for (int i = 0; i < 50; ++i) {
            float x = static_cast<float>((i % 5) * 108), y = static_cast<float>(700 + (i / 5) * 26);
            Vector3 c[4] = {{x, y, 0}, {x, y + 26, 0}, {x + 108, y + 26, 0}, {x + 108, y, 0}};
            texts[static_cast<size_t>(i)].Update(r.font(), i % 2 ? "金币 1.5K" : "Lv.12 僵尸", 108,
                                                 26, style);
            r.ui().AddText(c, 108, 26, texts[static_cast<size_t>(i)], Color::white());
        }
    }
};

void BM_RenderFrame2000Shapes200Ui(benchmark::State& state) {
    Bench& b = Bench::Get();
    if (!b.renderer) {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    float t = 0;
    for (auto _ : state) {
        b.Record(t += 1.0f / 60);
        b.renderer->EndFrame();
        glFinish();
    }
    state.counters["shapes"] = static_cast<double>(b.renderer->scene().instanceCount());
    state.counters["ui_vertices"] = static_cast<double>(b.renderer->ui().vertexCount());
}
BENCHMARK(BM_RenderFrame2000Shapes200Ui)->Unit(benchmark::kMillisecond);

// Recording alone (the walk the Draw stage does before any GL call), and the hash that lets an
// unchanged frame be skipped.
void BM_RecordFrame2000Shapes200Ui(benchmark::State& state) {
    Bench& b = Bench::Get();
    if (!b.renderer) {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    b.renderer->skipUnchanged = true;
    b.Record(0);
    b.renderer->EndFrame();
    for (auto _ : state) {
        b.Record(0);
        b.renderer->EndFrame();  // unchanged: hashed and skipped
        benchmark::DoNotOptimize(b.renderer->drew());
    }
    b.renderer->skipUnchanged = false;
}
BENCHMARK(BM_RecordFrame2000Shapes200Ui)->Unit(benchmark::kMillisecond);

}  // namespace
