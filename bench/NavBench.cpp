// Our navigation: the agent step of a moving horde, a path query round the building, building a
// level's navigation and changing one obstacle in it, at 13 obstacles (the level) and with more
// random boxes (the last argument). The same figures for Recast/Detour are in
// reference/RecastReference.cpp; what each measures is in README.md. Crowds run a fixed window
// of steps from the same start, so every crowd is timed over the same stretch of the walk.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/NavScenario.h"
#include "engine/core/App.h"
#include "engine/core/Reset.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

using namespace engine;

namespace {

void FillLevel(NavMesh& mesh, float half = navbench::kGroundHalf,
               int obstacles = navbench::kLevelObstacles) {
    mesh.Clear();
    mesh.SetGroundRect({0, 0}, {2 * half, 2 * half});
    for (const navbench::Box& b : navbench::LevelBoxes(obstacles))
        mesh.AddBox({b.cx, b.cz}, {b.sx, b.sz}, 0);
}

const std::vector<std::int64_t> kObstacleCounts{13, 50, 100, 200};

NavAgentParams Params() {
    NavAgentParams p;
    p.radius = navbench::kRadius;
    p.speed = navbench::kSpeed;
    p.acceleration = navbench::kAcceleration;
    p.angularSpeed = 200;
    return p;
}

// Sends agents that have arrived back across; few do per step, as in a level.
void Retarget(NavCrowd& crowd, const std::vector<int>& ids, std::vector<Vector2>& targets) {
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!crowd.Arrived(ids[i]) && crowd.RemainingDistance(ids[i]) > 1.0f) continue;
        targets[i] = -targets[i];
        crowd.SetDestination(ids[i], targets[i]);
    }
}

void RunCrowd(benchmark::State& state, float half, int obstacles = navbench::kLevelObstacles) {
    int n = static_cast<int>(state.range(0));
    NavMesh mesh;
    FillLevel(mesh, half, obstacles);
    NavCrowd crowd(&mesh);
    std::vector<int> ids;
    std::vector<Vector2> targets;
    for (const navbench::Start& s : navbench::AgentStarts(n, 5, half, obstacles)) {
        ids.push_back(crowd.AddAgent({s.x, s.z}, Params()));
        targets.push_back({-s.x, -s.z});
        crowd.SetDestination(ids.back(), targets.back());
    }
    // Under way: everybody up to speed and into each other's paths.
    for (int i = 0; i < navbench::kWarmSteps; ++i)
        crowd.Step(navbench::kDt);
    for (auto _ : state) {
        Retarget(crowd, ids, targets);
        crowd.Step(navbench::kDt);
    }
    int moving = 0;
    for (int id : ids)
        moving += crowd.Velocity(id).magnitude() > 0.1f;
    state.counters["moving"] = moving;
    state.SetItemsProcessed(state.iterations() * n);
}

// Every count on the same level: the horde gets denser as it grows.
void BM_NavCrowdStep(benchmark::State& state) {
    RunCrowd(state, navbench::kGroundHalf);
}
BENCHMARK(BM_NavCrowdStep)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(navbench::kWalkSteps)
    ->Unit(benchmark::kMicrosecond);

// 1 000 agents among more and more obstacles.
void BM_NavCrowdObstacles(benchmark::State& state) {
    RunCrowd(state, navbench::kGroundHalf, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_NavCrowdObstacles)
    ->ArgsProduct({{1000}, kObstacleCounts})
    ->Iterations(navbench::kWalkSteps)
    ->Unit(benchmark::kMicrosecond);

// The ground grows with the count, so the density stays that of 1 000 on the level.
void BM_NavCrowdStepSpread(benchmark::State& state) {
    RunCrowd(state, navbench::SpreadGroundHalf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_NavCrowdStepSpread)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(navbench::kWalkSteps)
    ->Unit(benchmark::kMicrosecond);

// The same horde as components: the whole navigation stage, transforms read and written.
void BM_NavAgentsStage(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    ResetRuntime();
    GameObject* level = World::Instance().CreateGameObject("Level");
    auto* surface = level->AddComponent<NavMeshSurface>();
    surface->SetSize({2 * navbench::kGroundHalf, 2 * navbench::kGroundHalf});
    surface->SetAgentRadius(navbench::kRadius);
    for (const navbench::Box& b : navbench::LevelBoxes()) {
        GameObject* o = World::Instance().CreateGameObject("Prop", level->transform());
        o->transform()->SetLocalPosition({b.cx, 0, b.cz});
        o->AddComponent<NavMeshObstacle>()->SetSize({b.sx, 3, b.sz});
    }
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> targets;
    for (const navbench::Start& s : navbench::AgentStarts(n)) {
        GameObject* z = World::Instance().CreateGameObject("Zombie", level->transform());
        z->transform()->SetPosition({s.x, 0, s.z});
        auto* a = z->AddComponent<NavMeshAgent>();
        a->SetSpeed(navbench::kSpeed);
        a->SetAcceleration(navbench::kAcceleration);
        a->SetAngularSpeed(200);
        a->SetRadius(navbench::kRadius);
        targets.push_back({-s.x, 0, -s.z});
        a->SetDestination(targets.back());
        agents.push_back(a);
    }
    for (int i = 0; i < 120; ++i)
        App::Frame(navbench::kDt);
    for (auto _ : state) {
        for (size_t i = 0; i < agents.size(); ++i) {
            if (agents[i]->remainingDistance() > 1.0f) continue;
            targets[i] = -targets[i];
            agents[i]->SetDestination(targets[i]);
        }
        NavMeshSurface::StepAll();
    }
    state.SetItemsProcessed(state.iterations() * n);
    ResetRuntime();
}
BENCHMARK(BM_NavAgentsStage)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A path from one side of the level to the other, round the building and the props.
void BM_NavPathQuery(benchmark::State& state) {
    int obstacles = static_cast<int>(state.range(0));
    NavMesh mesh;
    FillLevel(mesh, navbench::kGroundHalf, obstacles);
    int layer = mesh.PrepareLayer(navbench::kRadius);
    std::vector<navbench::Start> starts =
        navbench::AgentStarts(256, 9, navbench::kGroundHalf, obstacles);
    std::vector<Vector2> corners;
    corners.reserve(64);
    NavPathScratch scratch;
    size_t i = 0, total = 0;
    for (auto _ : state) {
        const navbench::Start& s = starts[i++ & 255];
        mesh.FindPath(layer, {s.x, s.z}, {-s.x, -s.z}, corners, scratch);
        total += corners.size();
        benchmark::DoNotOptimize(corners.data());
    }
    state.counters["corners"] = benchmark::Counter(static_cast<double>(total) / state.iterations());
}
BENCHMARK(BM_NavPathQuery)->ArgsProduct({kObstacleCounts})->Unit(benchmark::kMicrosecond);

// Building a level's navigation from scratch: ground, obstacles, grown corners and their links.
// A new mesh each time (its storage allocated too): the same mesh filled again with the same
// obstacles would find nothing changed and keep its layer.
void BM_NavBuildLevel(benchmark::State& state) {
    int obstacles = static_cast<int>(state.range(0));
    int links = 0;
    for (auto _ : state) {
        NavMesh mesh;
        FillLevel(mesh, navbench::kGroundHalf, obstacles);
        int layer = mesh.PrepareLayer(navbench::kRadius);
        links = mesh.LinkCount(layer);
        benchmark::DoNotOptimize(links);
    }
    state.counters["links"] = links;
}
BENCHMARK(BM_NavBuildLevel)->ArgsProduct({kObstacleCounts})->Unit(benchmark::kMicrosecond);

// One obstacle of a level with 1 000 agents under way comes and goes (a fence broken, then
// mended): the surface rebuilds, and the agents whose way the change touches plan again. The
// time is the rebuild with the choice of who plans again; `replanned` is how many agents that
// is per change, and `replan_us` what their plans cost on top.
void BM_NavObstacleChange(benchmark::State& state) {
    int obstacles = static_cast<int>(state.range(0));
    ResetRuntime();
    GameObject* level = World::Instance().CreateGameObject("Level");
    auto* surface = level->AddComponent<NavMeshSurface>();
    surface->SetSize({2 * navbench::kGroundHalf, 2 * navbench::kGroundHalf});
    surface->SetAgentRadius(navbench::kRadius);
    for (const navbench::Box& b : navbench::LevelBoxes(obstacles)) {
        GameObject* o = World::Instance().CreateGameObject("Prop", level->transform());
        o->transform()->SetLocalPosition({b.cx, 0, b.cz});
        o->AddComponent<NavMeshObstacle>()->SetSize({b.sx, 3, b.sz});
    }
    // A fence across one of the ways to the building.
    GameObject* fence = World::Instance().CreateGameObject("Fence", level->transform());
    fence->transform()->SetLocalPosition({-10, 0, 25});
    auto* fenceObstacle = fence->AddComponent<NavMeshObstacle>();
    fenceObstacle->SetSize({8, 2, 0.3f});
    surface->BuildNavMesh();
    NavCrowd& crowd = surface->crowd();
    std::vector<int> ids;
    for (const navbench::Start& s :
         navbench::AgentStarts(1000, 5, navbench::kGroundHalf, obstacles)) {
        ids.push_back(crowd.AddAgent({s.x, s.z}, Params()));
        crowd.SetDestination(ids.back(), {-s.x, -s.z});
    }
    for (int i = 0; i < 60; ++i)
        crowd.Step(navbench::kDt);
    long replanned = 0;
    double replanSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        fenceObstacle->SetEnabled(!fenceObstacle->enabled());
        surface->BuildNavMesh();
        Clock::time_point t1 = Clock::now();
        for (int id : ids) {
            if (!crowd.PathPending(id)) continue;
            crowd.SetDestination(id, crowd.Destination(id));
            ++replanned;
        }
        Clock::time_point t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        replanSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["replanned"] =
        benchmark::Counter(static_cast<double>(replanned) / state.iterations());
    state.counters["replan_us"] = benchmark::Counter(replanSeconds * 1e6 / state.iterations());
    ResetRuntime();
}
BENCHMARK(BM_NavObstacleChange)
    ->ArgsProduct({kObstacleCounts})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
