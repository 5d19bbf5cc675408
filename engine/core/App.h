#pragma once
// One call advances the whole program by one frame. Engine modules plug their per-frame work
// into fixed stages, so the order is the same headless and in a window:
// time; Input; SceneLoads (scene loads in progress); Start; Update; routines; Tweens; Animators;
// Navigation; Physics; deferred destruction; Commit (the preference store writes what the frame
// changed); Draw. A frame must not start inside another (an assertion).
#include <functional>

namespace engine {

enum class FrameStage {
    Input,
    SceneLoads,
    Tweens,
    Animators,
    Navigation,
    Physics,
    Commit,
    Draw,
    Count
};

class App {
public:
    using StageStep = void (*)();

    static void Frame(float dt);
    // Adding the same step twice keeps one.
    static void AddStageHandler(FrameStage stage, StageStep step);
    static void RemoveStageHandler(FrameStage stage, StageStep step);

    // The phone's life cycle, as the platform reports it.
    static void Pause(bool paused);
    static void Focus(bool focused);
    // Focus loss, pause and quit callbacks, then the Commit stage once more.
    static void Quit();
};

}  // namespace engine
