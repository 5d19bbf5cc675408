// The whole game's frame (logic only, nothing drawn) with a horde on the road: every manager's
// tick, the level scene and its zombies, the navigation crowd, collision and timers. Each run
// starts from the same fresh save, sends the zombies, lets them climb out, and times the same
// fixed window of frames while they run for the building.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/compose/EngineComponents.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reset.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/battle/LevelScene.h"
#include "game/battle/SceneMgr.h"
#include "game/core/GameStart.h"
#include "game/core/Launch.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kTimedFrames = 180;  // three seconds of running, well before the first arrive

void BM_BattleFrame(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "floorfall-bench-battle";
    engine::ResetRuntime();
    std::filesystem::remove_all(dir);
    engine::PlayerPrefs::SetSaveDirectory(dir);
    engine::Resources::SetRoot(FLOORFALL_SOURCE_DIR "/resources");
    engine::Random::InitState(7);
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    game::Launch* launch = game::StartGame();
    for (int i = 0; i < 10 && !launch->IsInit(); ++i)
        engine::App::Frame(kStep);
    game::LevelScene* level = game::SceneMgr::Instance()->CurLevel;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count && level; ++i)
        level->CreateCorpse();
    for (int i = 0; i < 150; ++i)  // out of the ground and on their way
        engine::App::Frame(kStep);

    for (auto _ : state)
        engine::App::Frame(kStep);

    state.counters["zombies"] = static_cast<double>(level ? level->CorpseCountOnRoad() : 0);
    state.counters["us_per_100_zombies"] = benchmark::Counter(
        static_cast<double>(count) / 100.0,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::App::Quit();
    engine::PlayerPrefs::Close();
    engine::ResetRuntime();
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    engine::PlayerPrefs::SetSaveDirectory({});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BattleFrame)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
