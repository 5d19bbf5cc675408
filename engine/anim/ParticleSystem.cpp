/*
 * Keeps a list of the playing effects and advances each one's clock in the Animators frame stage.
 * StartPlaying puts an effect on the list and Halt takes it off; playing_, liveSlot_ and the list
 * must change together, so the other methods go through these two.
 */
#include "engine/anim/ParticleSystem.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/Settings.h"
#include "engine/core/App.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Only the playing effects step.
std::vector<ParticleSystem*>& Playing() {
    static std::vector<ParticleSystem*> playing;
    static ResetHook hook([] { playing.clear(); });
    return playing;
}

// Effects play often (a muzzle flash per shot): the list of children is a reused buffer.
std::vector<ParticleSystem*>& Below(const GameObject* go, bool includeInactive) {
    // Every call returns this same buffer, so a caller must be done with one result before asking
    // for the next.
    static std::vector<ParticleSystem*> below;
    below.clear();
    go->GetComponentsInChildren(below, includeInactive);
    return below;
}

}  // namespace

void ParticleSystem::Load(const Settings& s) {
    duration = s.Float("duration", 1);
    // The negated test refuses NaN too. Step takes a remainder by duration, which needs it above
    // 0.
    if (!(duration > 0) || !std::isfinite(duration))
        s.Fail("duration", "must be more than 0 seconds");
    loop = s.Bool("loop", false);
    playOnAwake = s.Bool("playOnAwake", true);
    useUnscaledTime = s.Bool("useUnscaledTime", false);
}

void ParticleSystem::Save(nlohmann::json& out) const {
    out["duration"] = duration;
    out["loop"] = loop;
    out["playOnAwake"] = playOnAwake;
    out["useUnscaledTime"] = useUnscaledTime;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) StartPlaying(true);
}

void ParticleSystem::OnDisable() {
    Halt();
}

void ParticleSystem::StartPlaying(bool restart) {
    if (!isActiveAndEnabled()) return;
    if (playing_ && !restart) return;
    ++playCount_;
    time_ = 0;
    // A restarted effect is already listed; a second entry would step it twice a frame.
    if (!playing_) {
        App::AddStageHandler(FrameStage::Animators, &ParticleSystem::StepAll);
        liveSlot_ = Playing().size();
        Playing().push_back(this);
    }
    playing_ = true;
}

void ParticleSystem::Halt() {
    if (!playing_) return;
    playing_ = false;
    auto& list = Playing();
    // The last effect moves into the freed place and learns its new index, so nothing has to be
    // searched or shifted. The check covers an index that outlived the list, as after a reset has
    // cleared it.
    if (liveSlot_ < list.size() && list[liveSlot_] == this) {
        list[liveSlot_] = list.back();
        list[liveSlot_]->liveSlot_ = liveSlot_;
        list.pop_back();
    }
    liveSlot_ = static_cast<size_t>(-1);
}

void ParticleSystem::Play(bool withChildren) {
    // Playing a playing effect goes on with it, as one would expect of a looping fire.
    StartPlaying(false);
    if (!withChildren || !gameObject()) return;
    for (ParticleSystem* p : Below(gameObject(), false))
        if (p != this) p->StartPlaying(false);
}

void ParticleSystem::Stop(bool withChildren) {
    Halt();
    time_ = 0;
    if (!withChildren || !gameObject()) return;
    for (ParticleSystem* p : Below(gameObject(), true))
        if (p != this) {
            p->Halt();
            p->time_ = 0;
        }
}

void ParticleSystem::Step(float dt) {
    time_ += dt;
    if (time_ < duration) return;
    // The remainder carries into the next cycle: with a duration of 1, a time of 2.3 goes on from
    // 0.3.
    if (loop)
        time_ = std::fmod(time_, duration);
    else
        Halt();
}

void ParticleSystem::StepAll() {
    // Halt fills a freed place with the last entry, which a walk from the end has already stepped.
    auto& list = Playing();
    const float dt = Time::deltaTime();
    const float udt = Time::unscaledDeltaTime();
    // Stepping may take an effect off the list (it ended): walk backwards so none is skipped.
    for (size_t i = list.size(); i-- > 0;)
        if (i < list.size()) list[i]->Step(list[i]->useUnscaledTime ? udt : dt);
}

}  // namespace engine
