// The cost of finding what the pointer hits, and of a frame that handles a tap, on a UI the size
// of the game's: several windows of rows with icons, labels and buttons, one of them a laid-out
// list.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/compose/EngineComponents.h"
#include "engine/core/App.h"
#include "engine/core/Reset.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

// Anchors and pivot all sit at the lower-left corner, so (x, y) is the offset from the parent's
// lower-left corner to the box's own, and the size delta is the box's full size. The icon at 10,
// 10 sized 110 × 110 spans 10 to 120 on both axes of its row.
GameObject* Box(Transform* parent, const char* name, float x, float y, float w, float h) {
    GameObject* go = World::Instance().CreateGameObject(name, parent);
    auto* rt = RectTransform::Ensure(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return go;
}

// Returns the number of graphics built.
int BuildUi(int windows) {
    int graphics = 0;
    auto* canvas = World::Instance().CreateGameObject("Canvas")->AddComponent<Canvas>();
    for (int w = 0; w < windows; ++w) {
        // The windows share one rectangle, so with six of them the later ones lie over the
        // earlier.
        GameObject* win = Box(canvas->transform(), "Win", 0, 0, 1080, 1920);
        win->AddComponent<Image>();
        GameObject* list = Box(win->transform(), "Content", 40, 100, 1000, 1700);
        list->AddComponent<VerticalLayoutGroup>()->spacing = 10;
        // Counts the window's own Image; the list has no graphic. With six in each of 12 rows, a
        // window adds 1 + 12 × 6 = 73, and six windows make 438.
        ++graphics;
        for (int r = 0; r < 12; ++r) {
            // Rows are built at 0, 0 and left to the layout group: 12 × 130 plus 11 gaps of 10 is
            // 1670, which fits the list's 1700.
            GameObject* row = Box(list->transform(), "Row", 0, 0, 1000, 130);
            row->AddComponent<Image>();
            Box(row->transform(), "Icon", 10, 10, 110, 110)->AddComponent<Image>();
            Box(row->transform(), "Title", 130, 70, 500, 50)->AddComponent<Text>()->SetText("T");
            Box(row->transform(), "Desc", 130, 10, 500, 50)->AddComponent<Text>()->SetText("D");
            GameObject* btn = Box(row->transform(), "Buy", 700, 15, 280, 100);
            btn->AddComponent<Image>();
            // No click handler is added, so a tap runs no game code.
            btn->AddComponent<Button>();
            Box(btn->transform(), "Price", 0, 0, 280, 100)->AddComponent<Text>()->SetText("1");
            graphics += 6;
        }
    }
    return graphics;
}

void BM_UiRaycast(benchmark::State& state) {
    ResetRuntime();
    RegisterEngineComponents();
    int graphics = BuildUi(static_cast<int>(state.range(0)));
    // One untimed frame lays out the new rows before the hit tests start.
    App::Frame(1.0f / 60.0f);
    EventSystem& es = EventSystem::current();
    // In canvas units x = 900 falls in the column of Buy buttons, which spans 40 + 700 = 740 to
    // 1020.
    for (auto _ : state)
        benchmark::DoNotOptimize(es.RaycastTop({900, 1000}));
    state.counters["graphics"] = graphics;
    ResetRuntime();
}
BENCHMARK(BM_UiRaycast)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_UiFrameWithTap(benchmark::State& state) {
    ResetRuntime();
    RegisterEngineComponents();
    int graphics = BuildUi(static_cast<int>(state.range(0)));
    App::Frame(1.0f / 60.0f);
    EventSystem& es = EventSystem::current();
    for (auto _ : state) {
        es.ClickAt({900, 1000});
        App::Frame(1.0f / 60.0f);
    }
    state.counters["graphics"] = graphics;
    ResetRuntime();
}
BENCHMARK(BM_UiFrameWithTap)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

// A frame without input still lays out the lists; this is what the UI costs every frame.
void BM_UiIdleFrame(benchmark::State& state) {
    ResetRuntime();
    RegisterEngineComponents();
    int graphics = BuildUi(static_cast<int>(state.range(0)));
    App::Frame(1.0f / 60.0f);
    // The tap benchmark's loop without ClickAt, so the difference between the two is the price of
    // a tap.
    for (auto _ : state)
        App::Frame(1.0f / 60.0f);
    state.counters["graphics"] = graphics;
    ResetRuntime();
}
BENCHMARK(BM_UiIdleFrame)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
