// What the end of a frame costs the preference store: committing a frame's changes, and the
// common frame that changed nothing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/PrefStore.h"

namespace {

class BenchDir {
public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "floorfall-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path file() const { return path_ / "prefs.db"; }

private:
    std::filesystem::path path_;
};

// A store the size of a late game's save: the changed keys plus as many that stay put.
std::vector<std::string> Fill(engine::PrefStore& store, int changed) {
    std::vector<std::string> keys;
    for (int i = 0; i < changed; ++i)
        keys.push_back("Changed_" + std::to_string(i));
    for (int i = 0; i < changed; ++i)
        store.SetString("Still_" + std::to_string(i), "unchanged");
    for (const std::string& key : keys)
        store.SetInt(key, 0);
    store.Commit();
    return keys;
}

void BM_PrefStoreCommitChangedKeys(benchmark::State& state) {
    BenchDir dir;
    engine::PrefStore store;
    store.Open(dir.file());
    const int changed = static_cast<int>(state.range(0));
    std::vector<std::string> keys = Fill(store, changed);
    int n = 0;
    for (auto _ : state) {
        ++n;
        // Ints, floats and strings, as a frame of the game writes them.
        for (int i = 0; i < changed; ++i) {
            switch (i % 3) {
                case 0:
                    store.SetInt(keys[i], n);
                    break;
                case 1:
                    store.SetFloat(keys[i], static_cast<float>(n) * 0.5f);
                    break;
                default:
                    store.SetString(keys[i], "1.23456789012345E+20");
                    break;
            }
        }
        if (!store.Commit()) state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations() * changed);
}
BENCHMARK(BM_PrefStoreCommitChangedKeys)->Arg(1)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_PrefStoreCommitNothingStaged(benchmark::State& state) {
    BenchDir dir;
    engine::PrefStore store;
    store.Open(dir.file());
    Fill(store, 500);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Commit());
}
BENCHMARK(BM_PrefStoreCommitNothingStaged);

void BM_PrefStoreSetIntExistingKey(benchmark::State& state) {
    BenchDir dir;
    engine::PrefStore store;
    store.Open(dir.file());
    Fill(store, 500);
    int n = 0;
    for (auto _ : state)
        store.SetInt("Changed_250", ++n);
    store.Commit();
}
BENCHMARK(BM_PrefStoreSetIntExistingKey);

}  // namespace
