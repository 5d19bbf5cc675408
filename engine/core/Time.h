#pragma once
// Game time and frame time. Scaled time stops when the time scale is 0 (a paused battle);
// unscaled time keeps running for the UI.
#include <cstdint>

namespace engine {

class Time {
public:
    static float time() { return s().time; }
    static float deltaTime() { return s().deltaTime; }
    static float unscaledTime() { return s().unscaledTime; }
    static float unscaledDeltaTime() { return s().unscaledDeltaTime; }
    static float timeScale() { return s().timeScale; }
    static void SetTimeScale(float scale) { s().timeScale = scale < 0 ? 0 : scale; }
    static std::int64_t frameCount() { return s().frameCount; }
    // The longest step a frame may take, so a stalled window does not fast-forward the game.
    static float maximumDeltaTime() { return s().maximumDeltaTime; }
    static void SetMaximumDeltaTime(float v) { s().maximumDeltaTime = v; }

    // Called once per frame by App::Frame with the real duration of the frame.
    static void Advance(float unscaledDt);

private:
    struct State {
        float time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0;
        float timeScale = 1, maximumDeltaTime = 1.0f / 3.0f;
        std::int64_t frameCount = 0;
    };
    static State& s();
};

}  // namespace engine
