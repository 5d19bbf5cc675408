// The cost of a frame of 2 000 shapes and 200 UI elements (150 images, some filled, and 50 texts
// in Chinese and Latin) at the portrait window's 540 × 960. There is no GPU here: Mesa's
// llvmpipe rasterises in software on the CPU, so the figures are a software renderer's. The
// frame is waited for (glFinish) so the time is the drawing, not the queueing.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reset.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/PrimitiveShape.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/ImageFill.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Window.h"
#include "engine/render/WorldDrawing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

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

// The same load as the game has it: 2 000 shape components and 200 UI graphics in the world,
// drawn by the frame's Draw stage through the scene and canvas drawers (the frame's other
// stages included, with nothing else to do).
void BM_DrawWorld2000Shapes200Ui(benchmark::State& state) {
    Bench& b = Bench::Get();
    if (!b.renderer) {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    ResetRuntime();
    World& world = World::Instance();
    WorldDrawing::Install();
    WorldDrawing::SetScreenSize(b.w, b.h);
    b.renderer->SetTargetSize(b.w, b.h);
    FrameRenderer::Attach(b.renderer.get());
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 18, -30});
    cam->transform()->SetRotation(Quaternion::Euler(30, 0, 0));
    cam->AddComponent<Camera>();
    Transform* town = world.CreateGameObject("Town")->transform();
    for (int i = 0; i < 2000; ++i) {
        GameObject* go = world.CreateGameObject("Shape", town);
        go->transform()->SetLocalPosition(
            {static_cast<float>(i % 50) - 25, 0.5f, static_cast<float>(i / 50)});
        auto* s = go->AddComponent<PrimitiveShape>();
        s->shape = static_cast<ShapeKind>(i % 5);
        s->size = {0.6f, 0.6f, 0.6f};
        s->color = Color(0.3f + 0.1f * (i % 7), 0.5f, 0.4f);
    }
    GameObject* hud = world.CreateGameObject("HUD");
    hud->AddComponent<Canvas>();
    hud->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
    for (int i = 0; i < 200; ++i) {
        GameObject* go = world.CreateGameObject("Item", hud->transform());
        auto* rt = RectTransform::Ensure(go);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({100, 50});
        rt->SetAnchoredPosition(
            {static_cast<float>((i % 10) * 108), static_cast<float>((i / 10) * 90)});
        if (i % 4 == 3) {
            auto* t = go->AddComponent<Text>();
            t->SetText(i % 8 == 3 ? "金币 1.5K" : "Lv.12 僵尸");
            t->fontSize = 28;
        } else {
            auto* img = go->AddComponent<Image>();
            img->color = Color(0.2f, 0.2f, 0.25f, 0.8f);
            if (i % 4 == 0) {
                img->type = Image::Type::Filled;
                img->SetFillAmount(0.3f + 0.003f * i);
            }
        }
    }
    // Argument 1: the world stands still, so after the first frame only the walk and the hash
    // run (what an idle screen costs).
    b.renderer->skipUnchanged = state.range(0) == 1;
    App::Frame(1.0f / 60);
    for (auto _ : state) {
        App::Frame(1.0f / 60);
        glFinish();
    }
    state.counters["shapes"] = static_cast<double>(b.renderer->scene().instanceCount());
    state.counters["ui_vertices"] = static_cast<double>(b.renderer->ui().vertexCount());
    if (state.range(0) == 1) b.renderer->skipUnchanged = false;
    FrameRenderer::Attach(nullptr);
    ResetRuntime();
}
BENCHMARK(BM_DrawWorld2000Shapes200Ui)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
