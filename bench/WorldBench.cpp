// The world's bookkeeping at scale: building a family of objects under one parent and destroying
// it, deferred (the usual Destroy at the end of the frame) and at once. Each object's share should
// stay flat as the family grows; a search through the sibling, root or queue lists would make it
// grow with the family instead.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Reset.h"
#include "engine/core/World.h"

namespace {

class Ticker : public engine::Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

// A root with `count` descendants: a hundred children, each with its share of grandchildren,
// every object with one updating component as a game object would have.
engine::GameObject* BuildFamily(int count) {
    engine::World& w = engine::World::Instance();
    engine::GameObject* root = w.CreateGameObject("family");
    root->AddComponent<Ticker>();
    std::vector<engine::Transform*> heads;
    for (int i = 0; i < count; ++i) {
        engine::Transform* parent = heads.size() < 100 ? root->transform() : heads[i % 100];
        engine::GameObject* go = w.CreateGameObject("member", parent);
        go->AddComponent<Ticker>();
        if (heads.size() < 100) heads.push_back(go->transform());
    }
    return root;
}

void BM_CreateFamily(benchmark::State& state) {
    engine::ResetRuntime();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildFamily(count));
        state.PauseTiming();
        engine::ResetRuntime();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateFamily)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every member queued one by one (a wave of zombies dying), then the end of the frame.
void BM_DestroyFamilyMemberByMember(benchmark::State& state) {
    engine::ResetRuntime();
    const int count = static_cast<int>(state.range(0));
    engine::World& w = engine::World::Instance();
    std::vector<Ticker*> members;
    for (auto _ : state) {
        state.PauseTiming();
        engine::GameObject* root = BuildFamily(count);
        members.clear();
        root->GetComponentsInChildren<Ticker>(members);
        state.ResumeTiming();
        for (Ticker* m : members)
            w.Destroy(m->gameObject());
        w.FlushDestroyed();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DestroyFamilyMemberByMember)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The family's root destroyed, deferred or at once: the world tears down the whole tree.
void BM_DestroyFamily(benchmark::State& state) {
    engine::ResetRuntime();
    const int count = static_cast<int>(state.range(0));
    const bool immediate = state.range(1) != 0;
    engine::World& w = engine::World::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        engine::GameObject* root = BuildFamily(count);
        state.ResumeTiming();
        if (immediate) {
            w.DestroyImmediate(root);
        } else {
            w.Destroy(root);
            w.FlushDestroyed();
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DestroyFamily)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"objects", "immediate"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
