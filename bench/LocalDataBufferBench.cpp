// What a save of the saved-value cache costs: SaveAll with 500 cached values of the five kinds,
// alone (staged into the preference store) and with the store's commit to its file after it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Reset.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/persistence/LocalDataBuffer.h"

namespace {

using game::LocalDataBuffer;

class BenchSave {
public:
    BenchSave() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "floorfall-buffer-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        engine::ResetRuntime();
        engine::PlayerPrefs::SetSaveDirectory(path_);
        // A late game's save: 100 values of each kind under keys shaped like the game's.
        for (int i = 0; i < 100; ++i) {
            const std::string n = std::to_string(i);
            LocalDataBuffer::SetInt("CorpseData_Item" + n, i * 7);
            LocalDataBuffer::SetBool("SpecialUnlock_Id" + n, i % 2 == 0);
            LocalDataBuffer::SetFloat("RewardTimeKey_type" + n, static_cast<float>(i) * 1.5f);
            LocalDataBuffer::SetString("Task_id" + n, "state " + n);
            LocalDataBuffer::SetDouble("LayerLife_Building_" + n + "_LayerIndex_3",
                                       123456.789 * (i + 1) / 7.0);
        }
        LocalDataBuffer::SaveAll();
        engine::PlayerPrefs::Save();
    }
    ~BenchSave() {
        engine::ResetRuntime();
        engine::PlayerPrefs::SetSaveDirectory({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    std::filesystem::path path_;
};

// Changes the first `changed` of the 500 values (all kinds alike), as play between two saves
// does: the coin balance and timers change all the time, most upgrades and unlocks never.
void Change(int changed, int round) {
    for (int i = 0; i < changed; ++i) {
        const std::string n = std::to_string(i / 5);
        switch (i % 5) {
            case 0:
                LocalDataBuffer::SetInt("CorpseData_Item" + n, round);
                break;
            case 1:
                LocalDataBuffer::SetBool("SpecialUnlock_Id" + n, round % 2 == 0);
                break;
            case 2:
                LocalDataBuffer::SetFloat("RewardTimeKey_type" + n, static_cast<float>(round));
                break;
            case 3:
                LocalDataBuffer::SetString("Task_id" + n, "round " + std::to_string(round));
                break;
            default:
                LocalDataBuffer::SetDouble("LayerLife_Building_" + n + "_LayerIndex_3",
                                           round * 1.25);
                break;
        }
    }
}

void BM_LocalDataBufferSaveAll(benchmark::State& state) {
    BenchSave save;
    const int changed = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Change(changed, ++round);
        state.ResumeTiming();
        LocalDataBuffer::SaveAll();
        state.PauseTiming();
        engine::PlayerPrefs::Save();  // so that the next round starts from a committed store
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_LocalDataBufferSaveAll)->Arg(0)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same followed by the store's commit of what SaveAll staged, as at the end of its frame.
void BM_LocalDataBufferSaveAllAndCommit(benchmark::State& state) {
    BenchSave save;
    const int changed = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Change(changed, ++round);
        state.ResumeTiming();
        LocalDataBuffer::SaveAll();
        engine::PlayerPrefs::Save();
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_LocalDataBufferSaveAllAndCommit)
    ->Arg(0)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
