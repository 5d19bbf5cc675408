// Collision queries among a level's thousand colliders, ours beside Bullet's collision world
// holding the same solids and asked the same questions, and the per-frame cost of placing a
// thousand moving colliders and finding their trigger pairs.
//
// Tree or grid: both broad phases answer the same queries (…/Tree and …/Grid); the game uses the
// grid (see CollisionWorld.h for why).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/PhysicsLevel.h"
#include "bench/reference/BulletReference.h"
#include "engine/core/Reset.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace {

using bench::PhysicsLevel;
using engine::AabbTree;
using engine::CollisionWorldOf;
using engine::ShapeHit;
using engine::UniformGrid;
using engine::Vector3;

// The static local is built on the first call, which comes from a running benchmark and not from
// registration, and then stays alive for the whole process. Every variant reads this one const
// level, so they all face the same solids and queries and their figures can be compared.
const PhysicsLevel& Level() {
    static const PhysicsLevel level;
    return level;
}

// The primary template has no body, so a broad phase without a specialisation here fails to link
// instead of being measured with settings nobody chose.
template <class Broad>
Broad MakeBroad();
template <>
AabbTree MakeBroad<AabbTree>() {
    return AabbTree();
}
template <>
UniformGrid MakeBroad<UniformGrid>() {
    return UniformGrid();
}

// Shapes go in by level order, and layers is a parallel array, so shape i must keep layer i.
// Callers build the world before their timing loop, which keeps construction out of the per-query
// time.
template <class Broad>
CollisionWorldOf<Broad> MakeWorld() {
    CollisionWorldOf<Broad> world(MakeBroad<Broad>());
    const PhysicsLevel& level = Level();
    for (size_t i = 0; i < level.shapes.size(); ++i)
        world.Add(level.shapes[i], level.layers[i]);
    return world;
}

// One iteration is one query, so items per second reads as queries per second. The counter is the
// mean number of hits: 3000 found over 1000 iterations gives 3. Comparing it between variants
// shows whether they did similar work.
void PerQuery(benchmark::State& state, long found) {
    state.SetItemsProcessed(state.iterations());
    state.counters["found_per_query"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
}

// --- segments ---------------------------------------------------------------------------

template <class Broad>
void BM_Segment(benchmark::State& state, bool longShot) {
    auto world = MakeWorld<Broad>();
    const auto& segs = longShot ? Level().longShots : Level().bullets;
    // Room for 20 hits per segment; the Bullet variant is given the same limit as a number.
    ShapeHit hits[20];
    size_t i = 0;
    long found = 0;
    for (auto _ : state) {
        // The mask wraps the index without a division: query 1023 uses entry 1023 and query 1024
        // starts again at 0. The list must therefore hold at least 1024 entries.
        const auto& s = segs[i++ & 1023];
        // The mask has one bit per layer, and -1 sets all of them, so no layer is filtered out.
        found += world.Raycast(s.from, s.dir, s.length, -1, hits);
        benchmark::DoNotOptimize(hits);
    }
    PerQuery(state, found);
}

void BM_Segment_Bullet(benchmark::State& state, bool longShot) {
    bench::BulletReference ref(Level().shapes, Level().layers);
    const auto& segs = longShot ? Level().longShots : Level().bullets;
    size_t i = 0;
    long found = 0;
    float nearest = 0;
    for (auto _ : state) {
        const auto& s = segs[i++ & 1023];
        // The reference takes an end point where our query takes a direction and a length, so the
        // end is worked out here to cover the same segment.
        found += ref.Raycast(s.from, s.from + s.dir * s.length, 20, -1, nearest);
        benchmark::DoNotOptimize(nearest);
    }
    PerQuery(state, found);
}

// Initialising this constant runs the lambda during static initialisation, so the benchmarks are
// registered before main starts to run them. The value itself carries no information.
const bool kSegmentsRegistered = [] {
    for (bool longShot : {false, true}) {
        std::string name = longShot ? "Segment_WindowToZombie/" : "Segment_Bullet1Unit/";
        // longShot is captured by value because the benchmark runs long after this loop variable
        // is gone.
        benchmark::RegisterBenchmark((name + "Tree").c_str(), [longShot](benchmark::State& st) {
            BM_Segment<AabbTree>(st, longShot);
        });
        benchmark::RegisterBenchmark((name + "Grid").c_str(), [longShot](benchmark::State& st) {
            BM_Segment<UniformGrid>(st, longShot);
        });
        benchmark::RegisterBenchmark(
            (name + "BulletReference").c_str(),
            [longShot](benchmark::State& st) { BM_Segment_Bullet(st, longShot); });
    }
    return true;
}();

// --- spheres ----------------------------------------------------------------------------

template <class Broad>
void BM_Sphere(benchmark::State& state, float radius, int mask) {
    auto world = MakeWorld<Broad>();
    const auto& at = Level().blasts;
    // The buffer holds 40 colliders, the same limit the Bullet variant receives as an argument.
    ShapeHit out[40];
    size_t i = 0;
    long found = 0;
    for (auto _ : state) {
        found += world.OverlapSphere(at[i++ & 1023], radius, mask, out);
        benchmark::DoNotOptimize(out);
    }
    PerQuery(state, found);
}

void BM_Sphere_Bullet(benchmark::State& state, float radius, int mask) {
    bench::BulletReference ref(Level().shapes, Level().layers);
    const auto& at = Level().blasts;
    size_t i = 0;
    long found = 0;
    for (auto _ : state)
        found += ref.OverlapSphere(at[i++ & 1023], radius, 40, mask);
    PerQuery(state, found);
}

// A layer mask with the single bit of the dead body layer set, so colliders on other layers do not
// count as found.
constexpr int kBodies = 1 << bench::kDeadBodyLayer;
const bool kSpheresRegistered = [] {
    struct Kind {
        const char* name;
        float radius;
        int mask;
    };
    // The two kinds stress different things: a small sphere that accepts all layers, and a wide
    // one where a lot of what lies in range can be rejected by its layer.
    for (Kind k :
         {Kind{"Sphere_Mortar3.8/", 3.8f, -1}, Kind{"Sphere_Mage15DeadBodies/", 15.0f, kBodies}}) {
        std::string name = k.name;
        benchmark::RegisterBenchmark((name + "Tree").c_str(), [k](benchmark::State& st) {
            BM_Sphere<AabbTree>(st, k.radius, k.mask);
        });
        benchmark::RegisterBenchmark((name + "Grid").c_str(), [k](benchmark::State& st) {
            BM_Sphere<UniformGrid>(st, k.radius, k.mask);
        });
        benchmark::RegisterBenchmark((name + "BulletReference").c_str(), [k](benchmark::State& st) {
            BM_Sphere_Bullet(st, k.radius, k.mask);
        });
    }
    return true;
}();

// --- the engine API on objects, and the frame's Physics stage --------------------------------

struct LevelObjects {
    // The two vectors run in parallel: home[i] is the resting position of movers[i]. The
    // transforms belong to the world, so these pointers are good only until the next ResetRuntime.
    std::vector<engine::Transform*> movers;
    std::vector<Vector3> home;

    // The world is global and is reset here and in the destructor, so two LevelObjects must not be
    // alive at once: the second would wipe out the first one's objects.
    LevelObjects() {
        engine::ResetRuntime();
        auto& world = engine::World::Instance();
        const PhysicsLevel& level = Level();
        int auras = 0;
        for (size_t i = 0; i < level.shapes.size(); ++i) {
            const engine::Shape& s = level.shapes[i];
            engine::GameObject* go = world.CreateGameObject("c");
            go->layer = level.layers[i];
            engine::Transform* t = go->transform();
            switch (s.kind) {
                case engine::Shape::Kind::Sphere:
                    t->SetPosition(s.a);
                    go->AddComponent<engine::SphereCollider>()->radius = s.radius;
                    break;
                case engine::Shape::Kind::Capsule: {
                    t->SetPosition((s.a + s.b) * 0.5f);
                    auto* c = go->AddComponent<engine::CapsuleCollider>();
                    c->radius = s.radius;
                    // The collider's height includes both round caps, while a and b are the
                    // centres of those caps. With ends 1.1 apart and a radius of 0.35 the height
                    // is 1.1 + 0.7 = 1.8. The segment's direction is not carried over, since the
                    // transform gets no rotation.
                    c->height = (s.b - s.a).magnitude() + 2 * s.radius;
                    c->isTrigger = true;  // zombies carry trigger colliders
                    // The first 20 capsules get an aura. It is a child of the zombie, so it moves
                    // along without being listed in movers, and it adds a collider that the plain
                    // level shapes do not have.
                    if (auras++ < 20) {   // some are shield zombies with an aura
                        engine::GameObject* aura = world.CreateGameObject("aura", t);
                        aura->transform()->SetLocalScale({11.5f, 11.5f, 11.5f});
                        aura->AddComponent<engine::SphereCollider>()->isTrigger = true;
                        aura->layer = 2;
                    }
                    break;
                }
                case engine::Shape::Kind::Box:
                    t->SetPosition(s.a);
                    t->SetRotation(engine::Quaternion::Euler(0, level.yaws[i], 0));
                    // The shape stores half extents and the collider full edge lengths, hence the
                    // doubling.
                    go->AddComponent<engine::BoxCollider>()->size = s.half * 2;
                    break;
            }
            // This relies on the level listing its 20 fixed solids first. The Bullet benchmarks
            // below use the same 20, so a change in that order or number must be made in all of
            // them.
            if (i >= 20) {  // all but the ground, the building and the fences move
                movers.push_back(t);
                home.push_back(t->position());
            }
        }
        // The first placement of all the colliders happens here, outside the timed loops.
        engine::Physics::Step();
    }
    ~LevelObjects() { engine::ResetRuntime(); }

    // Puts each mover on a circle of radius 1.5 round its home, neighbours one radian apart. The
    // offset starts from home and not from the current position, so nothing drifts however many
    // frames run. From one frame to the next the angle grows by 0.05, a move of about 0.075 units.
    void Move(int frame) {
        float phase = static_cast<float>(frame) * 0.05f;
        for (size_t i = 0; i < movers.size(); ++i) {
            float a = phase + static_cast<float>(i);
            movers[i]->SetPosition(home[i] + Vector3(std::sin(a), 0, std::cos(a)) * 1.5f);
        }
    }
};

void BM_Api_RaycastNonAlloc(benchmark::State& state) {
    // Nothing moves during the loop, so the time is that of the query through the engine API, on
    // the same segments as the Segment_Bullet1Unit runs. The auras are in this world too, so the
    // hit counts need not agree with those.
    LevelObjects objects;
    const auto& segs = Level().bullets;
    engine::RaycastHit hits[20];
    size_t i = 0;
    long found = 0;
    for (auto _ : state) {
        const auto& s = segs[i++ & 1023];
        found += engine::Physics::RaycastNonAlloc(s.from, s.dir, hits, s.length);
        benchmark::DoNotOptimize(hits);
    }
    PerQuery(state, found);
}
BENCHMARK(BM_Api_RaycastNonAlloc);

void BM_Api_OverlapSphereNonAlloc(benchmark::State& state) {
    LevelObjects objects;
    const auto& at = Level().blasts;
    engine::Collider* out[40];
    size_t i = 0;
    long found = 0;
    for (auto _ : state) {
        // The radius matches the Sphere_Mortar3.8 runs, which puts the cost of the API beside that
        // of the bare collision world.
        found += engine::Physics::OverlapSphereNonAlloc(at[i++ & 1023], 3.8f, out);
        benchmark::DoNotOptimize(out);
    }
    PerQuery(state, found);
}
BENCHMARK(BM_Api_OverlapSphereNonAlloc);

// Placing every collider from its transform and finding the trigger pairs, with every zombie,
// body and crate moved since the last frame (the moves themselves are not timed).
void BM_PhysicsStage_1000Moving(benchmark::State& state) {
    LevelObjects objects;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        objects.Move(++frame);
        state.ResumeTiming();
        engine::Physics::Step();
    }
    // Both counters describe the state after the last step, not a mean over the run.
    state.counters["colliders"] = engine::Physics::colliderCount();
    state.counters["trigger_pairs"] = engine::Physics::triggerPairCount();
}
BENCHMARK(BM_PhysicsStage_1000Moving)->Unit(benchmark::kMicrosecond);

// Bullet's counterpart: the same solids placed anew and its collision pass (broad phase refit,
// pair finding, narrow phase on every pair).
void BM_PhysicsStage_1000Moving_BulletReference(benchmark::State& state) {
    const PhysicsLevel& level = Level();
    bench::BulletReference ref(level.shapes, level.layers);
    int frame = 0, pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++frame;
        float phase = static_cast<float>(frame) * 0.05f;
        state.ResumeTiming();
        for (size_t i = 20; i < level.shapes.size(); ++i) {
            // Subtracting 20 gives the index the same solid has in LevelObjects::movers, so both
            // sides follow the same path. Shape 25 in frame 20 gets 1 + 5 = 6 radians, as mover 5
            // does in Move.
            float a = phase + static_cast<float>(i - 20);
            // Working on a copy keeps the shared level at its home positions, from which each
            // frame's offset is measured.
            engine::Shape s = level.shapes[i];
            Vector3 d = Vector3(std::sin(a), 0, std::cos(a)) * 1.5f;
            // Both ends shift by the same offset, otherwise a capsule would stretch or tilt.
            s.a += d;
            s.b += d;
            ref.Place(static_cast<int>(i), s);
        }
        pairs = ref.DetectPairs();
    }
    state.counters["broadphase_pairs"] = pairs;
}
BENCHMARK(BM_PhysicsStage_1000Moving_BulletReference)->Unit(benchmark::kMicrosecond);

// Bullet set up for the same work as our stage: the ground, the building and the fences static,
// and only pairs with a trigger (a zombie) let through to the narrow phase.
void BM_PhysicsStage_1000Moving_BulletFair(benchmark::State& state) {
    const PhysicsLevel& level = Level();
    // One flag per shape, in shape order. Capsules are the triggers, matching the colliders
    // LevelObjects marks.
    std::vector<bool> trigger;
    for (const engine::Shape& s : level.shapes)
        trigger.push_back(s.kind == engine::Shape::Kind::Capsule);
    // This constructor takes the trigger flags in place of the layers, and the 20 leading shapes
    // that stay static.
    bench::BulletReference ref(level.shapes, trigger, 20);
    int frame = 0, pairs = 0;
    for (auto _ : state) {
        ++frame;
        float phase = static_cast<float>(frame) * 0.05f;
        for (size_t i = 20; i < level.shapes.size(); ++i) {
            float a = phase + static_cast<float>(i - 20);
            engine::Shape s = level.shapes[i];
            Vector3 d = Vector3(std::sin(a), 0, std::cos(a)) * 1.5f;
            s.a += d;
            s.b += d;
            ref.Place(static_cast<int>(i), s);
        }
        pairs = ref.DetectPairs();
    }
    // The pair count of the last frame as DetectPairs reports it. Auras are not part of this
    // world, so it is not the same figure as trigger_pairs above.
    state.counters["broadphase_pairs"] = pairs;
}
BENCHMARK(BM_PhysicsStage_1000Moving_BulletFair)->Unit(benchmark::kMicrosecond);

// 300 zombies packed at one door: every one moves a little each frame inside the same few
// columns, and the stage places them all and finds who stands in the doorway's trigger. A
// column's list is crowded here, so whatever a move costs per neighbour in its column shows.
void BM_PhysicsStage_300AtADoor(benchmark::State& state) {
    engine::ResetRuntime();
    auto& world = engine::World::Instance();
    std::vector<engine::Transform*> zombies;
    for (int i = 0; i < 300; ++i) {
        engine::GameObject* go = world.CreateGameObject("zombie");
        go->layer = 1;
        auto* c = go->AddComponent<engine::CapsuleCollider>();
        c->radius = 0.35f;
        c->height = 1.8f;
        zombies.push_back(go->transform());
    }
    engine::GameObject* door = world.CreateGameObject("door");
    door->transform()->SetPosition({0, 1, -1.5f});
    auto* doorway = door->AddComponent<engine::BoxCollider>();
    // Centred at (0, 1, -1.5), the doorway spans x from -1.5 to 1.5, y from 0 to 2 and z from -3
    // to 0.
    doorway->size = {3, 2, 3};
    doorway->isTrigger = true;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++frame;
        for (size_t i = 0; i < zombies.size(); ++i) {
            float a = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
            // The radius depends on i % 17 and runs from 0.2 to about 2.55, so some zombies stay
            // well inside the doorway while others swing past its sides at x = 1.5 and enter and
            // leave its trigger.
            float r = 0.2f + 2.5f * static_cast<float>(i % 17) / 17;
            // A height of 0.9 is half the capsule's 1.8, which puts its lower end at y = 0. The
            // absolute sine keeps z at -0.5 or below, so the crowd stays on one side.
            zombies[i]->SetPosition({r * std::cos(a + 0.1f * static_cast<float>(i)), 0.9f,
                                     -0.5f - r * std::fabs(std::sin(a))});
        }
        state.ResumeTiming();
        engine::Physics::Step();
    }
    // Read before the reset below, which clears the world these pairs belong to.
    state.counters["trigger_pairs"] = engine::Physics::triggerPairCount();
    engine::ResetRuntime();
}
BENCHMARK(BM_PhysicsStage_300AtADoor)->Unit(benchmark::kMicrosecond);

// Removing every zombie of a crowd that stands in the auras: n zombies, each inside about four
// of 20 trigger auras, all switched off one after another (each removal ends its pairs and
// delivers their leaves). What a removal costs per pair of the whole set, not just its own, shows
// as a time per zombie that grows with n. Switching them back on and the step that finds the
// pairs again are not timed.
void BM_PhysicsRemoveFromCrowd(benchmark::State& state) {
    engine::ResetRuntime();
    auto& world = engine::World::Instance();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* go = world.CreateGameObject("aura");
        go->transform()->SetPosition(
            {static_cast<float>(i % 5) * 3, 0, static_cast<float>(i / 5) * 3});
        auto* c = go->AddComponent<engine::SphereCollider>();
        c->radius = 2.5f;
        c->isTrigger = true;
    }
    std::vector<engine::Collider*> zombies;
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = world.CreateGameObject("zombie");
        go->transform()->SetPosition({next() * 12, 0, next() * 9});
        auto* c = go->AddComponent<engine::SphereCollider>();
        c->radius = 0.4f;
        zombies.push_back(c);
    }
    engine::Physics::Step();
    const int pairs = engine::Physics::triggerPairCount();
    for (auto _ : state) {
        for (engine::Collider* c : zombies)
            c->SetEnabled(false);
        state.PauseTiming();
        for (engine::Collider* c : zombies)
            c->SetEnabled(true);
        engine::Physics::Step();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["trigger_pairs"] = pairs;
    engine::ResetRuntime();
}
BENCHMARK(BM_PhysicsRemoveFromCrowd)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
