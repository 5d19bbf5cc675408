#pragma once
// A particle effect, as far as the game sees one: it plays for its duration (or forever when it
// loops) and can be stopped. Playing with children plays every effect below it too. It runs on
// scaled time unless told otherwise; the renderer will draw its particles from the same state.
#include "engine/core/Component.h"

namespace engine {

class ParticleSystem : public Component {
public:
    float duration = 1;  // seconds of one cycle
    bool loop = false;
    bool playOnAwake = true;  // plays whenever its object becomes active
    bool useUnscaledTime = false;

    void Play(bool withChildren = true);
    // Stops emitting at once; the effect is no longer playing.
    void Stop(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    bool isStopped() const { return !playing_; }
    // Seconds into the current cycle.
    float time() const { return time_; }
    // How many times it was started, for tests and the renderer's bursts.
    int playCount() const { return playCount_; }

    void Step(float dt);
    static void StepAll();

    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartPlaying(bool restart);
    void Halt();

    bool playing_ = false;
    float time_ = 0;
    int playCount_ = 0;
    size_t liveSlot_ = static_cast<size_t>(-1);
};

}  // namespace engine
