// The economy's per-frame and per-spawn costs on the shipped tables: one frame of the income
// and boost countdowns with a full building and a running boost, and the choice of a spawned
// zombie's type with every special type unlocked.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/compose/EngineComponents.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameStart.h"
#include "game/core/Launch.h"
#include "game/economy/GameMgr.h"
#include "game/economy/RewardMgr.h"
#include "game/zombies/CorpseMgr.h"

namespace {

// The game up to the end of start-up, on a save folder of its own.
class Game {
public:
    Game() : dir_(std::filesystem::temp_directory_path() / "floorfall-bench-economy") {
        engine::ResetRuntime();
        std::filesystem::remove_all(dir_);
        engine::PlayerPrefs::SetSaveDirectory(dir_);
        engine::Resources::SetRoot(FLOORFALL_SOURCE_DIR "/resources");
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);  // start-up's chatter
        game::Launch* launch = game::StartGame();
        for (int i = 0; i < 10 && !launch->IsInit(); ++i)
            engine::App::Frame(1.0f / 60.0f);
        game::GameMgr* gm = game::GameMgr::Instance();
        gm->SetCurLevel(gm->Level->Value());
        gm->SetBuildingCorpseCount(500);
        gm->SetRunBonus(1.4f);
    }
    ~Game() {
        engine::ResetRuntime();
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        engine::PlayerPrefs::SetSaveDirectory({});
        std::filesystem::remove_all(dir_);
    }

private:
    std::filesystem::path dir_;
};

void BM_EconomyFrame(benchmark::State& state) {
    Game game;
    game::RewardMgr* rewards = game::RewardMgr::Instance();
    game::GameMgr* gm = game::GameMgr::Instance();
    rewards->GetRewardData(game::RewardType::DoubleGet)->AddReward(1e9);
    for (auto _ : state) {
        gm->Tick();
        rewards->Tick();
    }
    benchmark::DoNotOptimize(gm->Coin->Value());
}
BENCHMARK(BM_EconomyFrame);

void BM_ChooseSpawnType(benchmark::State& state) {
    Game game;
    game::CorpseMgr* roster = game::CorpseMgr::Instance();
    for (const auto& d : roster->CorpseDataList)
        d->DoUnlock();
    game::CorpseData* last = nullptr;
    for (auto _ : state)
        last = roster->GetCreateCorpseData();
    benchmark::DoNotOptimize(last);
}
BENCHMARK(BM_ChooseSpawnType);

}  // namespace
