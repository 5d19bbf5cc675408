// The cost of stepping 5 000 running tweens in one frame: moves, scales, value tweens, paths and
// shakes, as a busy battle with its UI would have them.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

void BM_TweenStep(benchmark::State& state) {
    engine::ResetRuntime();
    auto& world = engine::World::Instance();
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(count), 0.0f);
    const std::vector<engine::Vector3> path{{0, 0, 0},  {3, 1, 0},  {6, 0, 2},  {9, 2, 4},
                                            {12, 0, 6}, {15, 1, 4}, {18, 0, 2}, {21, 2, 0}};
    for (int i = 0; i < count; ++i) {
        engine::Transform* t = world.CreateGameObject("tweened")->transform();
        // Long enough that none ends while measuring.
        switch (i % 5) {
            case 0:
                engine::DOMove(t, {10, 0, 0}, 1e6f);
                break;
            case 1:
                engine::DOScale(t, 2.0f, 1e6f).SetEase(engine::Ease::Linear);
                break;
            case 2: {
                float* v = &values[static_cast<size_t>(i)];
                engine::TweenManager::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e6f)
                    .SetUpdate(true);
                break;
            }
            case 3:
                engine::DOPath(t, path, 1e6f, engine::PathType::CatmullRom, 10);
                break;
            default:
                engine::DOShakePosition(t, 1e3f, 0.5f, 4, 90, true);
                break;
        }
    }
    engine::Time::Advance(1.0f / 60.0f);
    engine::TweenManager::Step();  // every tween takes its start values
    for (auto _ : state) {
        engine::Time::Advance(1.0f / 60.0f);
        engine::TweenManager::Step();
    }
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["tweens"] = engine::TweenManager::ActiveCount();
    engine::ResetRuntime();
}
BENCHMARK(BM_TweenStep)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
