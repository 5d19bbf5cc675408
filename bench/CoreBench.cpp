// The game core's per-frame and per-event costs: a bus message to ten handlers, one frame of the
// timer driver with many running timers, and one take-and-give-back of a pooled object.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/Reset.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/Timer.h"
#include "game/core/TimerUpdate.h"

namespace {

// Adds up the first argument of each message; as the benchmark sends 1, n equals the number of
// deliveries.
struct Counter {
    int n = 0;
    void On(const game::MsgArgs& a) { n += a.Get<int>(0); }
};

void BM_SendToTenHandlers(benchmark::State& state) {
    engine::ResetRuntime();
    // Sized once and not grown afterwards, because the handlers keep the address of each element.
    std::vector<Counter> counters(10);
    for (Counter& c : counters)
        game::Send::RegisterMsg(game::SendType::CorpseCountChange,
                                engine::MakeHandler(&c, &Counter::On));
    for (auto _ : state)
        game::Send::SendMsg(game::SendType::CorpseCountChange, 1);
    // Makes the handlers' result observable, so the compiler cannot drop the work being timed.
    benchmark::DoNotOptimize(counters[9].n);
    engine::ResetRuntime();
}
BENCHMARK(BM_SendToTenHandlers);

void BM_TimerFrame(benchmark::State& state) {
    engine::ResetRuntime();
    const int count = static_cast<int>(state.range(0));
    game::TimerUpdate* driver = game::TimerUpdate::Instance();
    int ends = 0;
    for (int i = 0; i < count; ++i) {
        // Each timer is a millisecond longer than the one before: with 1000 timers the lengths run
        // from 0.5 s to 1.499 s, which spreads their ends out.
        auto t = std::make_shared<game::Timer>(0.5f + 0.001f * static_cast<float>(i), true);
        t->OnEnd += engine::Handler<>(engine::HandlerId::Tagged(&ends, 0), [&ends] { ++ends; });
        driver->AddTimer(std::move(t));
    }
    // One whole frame runs before timing; the loop then calls the driver directly, which keeps the
    // rest of the frame out of the measurement.
    engine::App::Frame(1.0f / 60.0f);
    for (auto _ : state)
        driver->Update();
    state.SetItemsProcessed(state.iterations() * count);
    benchmark::DoNotOptimize(ends);
    engine::ResetRuntime();
}
BENCHMARK(BM_TimerFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Works on a small prefab written to a temporary folder, so the result does not depend on the
// game's own resources.
void BM_PoolGetAndRecycle(benchmark::State& state) {
    engine::ResetRuntime();
    auto dir = std::filesystem::temp_directory_path() / "floorfall-bench-pool";
    std::filesystem::create_directories(dir / "Prefab" / "FX");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // pool asks for it.
    std::ofstream(dir / "Prefab" / "FX" / "ef_Hit.json")
        << R"({"name": "ef_Hit", "children": [{"name": "Spark"}, {"name": "Smoke"}]})";
    engine::Resources::SetRoot(dir);
    game::ObjectPool* pool = game::ObjectPool::Instance();
    pool->Init();
    // The first take happens outside the loop, which keeps the cost of the first load out of the
    // timing.
    pool->Recycle(pool->Get("FX", "ef_Hit"));
    for (auto _ : state)
        pool->Recycle(
            pool->Get("FX", "ef_Hit", engine::Vector3(1, 2, 3), engine::Quaternion::identity()));
    engine::ResetRuntime();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PoolGetAndRecycle);

}  // namespace
