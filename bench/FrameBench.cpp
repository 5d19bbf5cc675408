// The cost of one frame per updated component, with 10 000 objects in the world.
#include <benchmark/benchmark.h>

#include "engine/core/App.h"
#include "engine/core/Reset.h"
#include "engine/core/World.h"

namespace {

class Drifter : public engine::Component {
public:
    void Update() override {
        engine::Vector3 p = transform()->localPosition();
        p.x += 0.001f;
        transform()->SetLocalPosition(p);
    }
};

void BM_FrameWithUpdatedObjects(benchmark::State& state) {
    engine::ResetRuntime();
    auto& world = engine::World::Instance();
    const int count = static_cast<int>(state.range(0));
    // A realistic shape: objects in small groups under a few parents.
    engine::Transform* group = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 50 == 0) group = world.CreateGameObject("group")->transform();
        world.CreateGameObject("drifter", group)->AddComponent<Drifter>();
    }
    engine::App::Frame(1.0f / 60.0f);  // starts everything
    for (auto _ : state)
        engine::App::Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::ResetRuntime();
}
BENCHMARK(BM_FrameWithUpdatedObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
