/*
 * Drives the program frame by frame: a table holds a list of plain functions for each stage, and
 * Frame runs these lists in a fixed order between the World's own steps. Pause, Focus and Quit run
 * the Commit stage themselves, so what their callbacks changed does not wait for another frame.
 */
#include "engine/core/App.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Stage handlers are code, not state: they survive ResetRuntime, and each module's own state is
// reset by its hooks.
std::array<std::vector<App::StageStep>, static_cast<size_t>(FrameStage::Count)>& Stages() {
    static std::array<std::vector<App::StageStep>, static_cast<size_t>(FrameStage::Count)> stages;
    return stages;
}

void RunStage(FrameStage stage) {
    const auto& steps = Stages()[static_cast<size_t>(stage)];
    // Indexing and rereading size() let a step add a handler to its own stage: the vector may move
    // its storage, and the new step still runs in this pass.
    for (size_t i = 0; i < steps.size(); ++i)
        steps[i]();
}

}  // namespace

void App::AddStageHandler(FrameStage stage, StageStep step) {
    auto& steps = Stages()[static_cast<size_t>(stage)];
    if (std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(step);
}

void App::RemoveStageHandler(FrameStage stage, StageStep step) {
    auto& steps = Stages()[static_cast<size_t>(stage)];
    steps.erase(std::remove(steps.begin(), steps.end(), step), steps.end());
}

void App::Frame(float dt) {
    static bool inFrame = false;
    FLOORFALL_ASSERT(!inFrame, "App::Frame re-entered from inside a frame");
    inFrame = true;
    World& world = World::Instance();
    Time::Advance(dt);
    RunStage(FrameStage::Input);
    // Scenes are swapped before RunStarts and RunUpdates, so those calls already work on the new
    // objects in this frame.
    RunStage(FrameStage::SceneLoads);
    world.RunStarts();
    world.RunUpdates();
    world.routines().Step();
    RunStage(FrameStage::Tweens);
    RunStage(FrameStage::Animators);
    RunStage(FrameStage::Navigation);
    RunStage(FrameStage::Physics);
    world.FlushDestroyed();
    RunStage(FrameStage::Commit);
    RunStage(FrameStage::Draw);
    inFrame = false;
}

void App::Pause(bool paused) {
    World::Instance().SendApplicationPause(paused);
    RunStage(FrameStage::Commit);
}

void App::Focus(bool focused) {
    World::Instance().SendApplicationFocus(focused);
    RunStage(FrameStage::Commit);
}

void App::Quit() {
    World& world = World::Instance();
    world.SendApplicationFocus(false);
    world.SendApplicationPause(true);
    world.SendApplicationQuit();
    // Objects that the callbacks above marked for destruction go before Commit, so changes made
    // while they are destroyed can still be written.
    world.FlushDestroyed();
    RunStage(FrameStage::Commit);
}

}  // namespace engine
