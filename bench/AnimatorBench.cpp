// The cost of the animator stage with 2 000 animators, each looping and taking a trigger now and
// then, as a horde of zombies and a row of defenders would.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Template.h"
#include "engine/compose/EngineComponents.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

// Run and Shoot loop and switch on the Shot flag, while Hit leads to Hurt from any state except
// Hurt itself. Hurt does not loop and returns to Run at its end.
const char* kRunner = R"({"name": "runner", "components": [{"type": "Animator",
  "parameters": [{"name": "Hit", "type": "Trigger"}, {"name": "Shot", "type": "Bool"}],
  "states": [{"name": "Run", "length": 0.8, "loop": true,
              "transitions": [{"to": "Shoot", "bool": "Shot", "value": true}]},
             {"name": "Shoot", "length": 0.3, "loop": true,
              "transitions": [{"to": "Run", "bool": "Shot", "value": false, "exitTime": 1}]},
             {"name": "Hurt", "length": 0.4, "transitions": [{"to": "Run", "exitTime": 1}]}],
  "anyState": [{"to": "Hurt", "trigger": "Hit", "canTransitionToSelf": false}]}]})";

// Builds the animators outside the timed loop, then times one parameter change and one step of
// them all per iteration.
void BM_AnimatorStage(benchmark::State& state) {
    engine::ResetRuntime();
    engine::RegisterEngineComponents();
    auto tpl = engine::Template::Parse(kRunner, "runner.json");
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < count; ++i)
        animators.push_back(engine::Prefabs::Instantiate(*tpl)->GetComponent<engine::Animator>());
    int frame = 0;
    for (auto _ : state) {
        // A few parameters change each frame.
        engine::Animator* a = animators[static_cast<size_t>(frame % count)];
        // One animator is touched per frame, in turn: with 2000 of them, the first is reached
        // again after 2000 frames.
        a->SetTrigger("Hit");
        a->SetBool("Shot", (frame & 1) != 0);
        ++frame;
        // No whole frame runs here, so the loop moves the clock itself before stepping.
        engine::Time::Advance(1.0f / 60.0f);
        engine::Animator::StepAll();
    }
    // Counts every animator in every iteration, so the reported rate is animators stepped per
    // second.
    state.SetItemsProcessed(state.iterations() * count);
    engine::ResetRuntime();
}
BENCHMARK(BM_AnimatorStage)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
