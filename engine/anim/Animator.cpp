/*
 * Runs state machines over the objects that carry them: a stage handler calls StepAll, which steps
 * each enabled animator. Step moves the layers' clocks on and takes at most one transition per
 * layer, then ApplyClips writes the resulting pose. Callers steer it through parameters, kept as
 * floats in values_ whatever their type; Passes reads them and Take uses up the triggers. values_
 * and layers_ run parallel to the controller's parameters and layers and are sized in
 * ResetToDefaults, so Load has to come before any setter or step.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Settings.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// The enabled animators, in no fixed order. The hook empties the list on a reset without touching
// the animators' own liveSlot_, which is why OnDisable checks its slot before using it.
std::vector<Animator*>& Live() {
    static std::vector<Animator*> live;
    static ResetHook hook([] { live.clear(); });
    return live;
}

bool IsTrigger(AnimatorParameterType t) {
    return t == AnimatorParameterType::Trigger;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    // A hash of zero matches no name.
    return shortNameHash != 0 && Animator::StringToHash(name) == shortNameHash;
}

// The standard CRC-32, bit by bit. Upper and lower case give different hashes. The result is often
// negative as an int ("123456789" gives 0xCBF43926), so an id's sign says nothing about whether it
// is valid.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name) {
        crc ^= ch;
        // Subtracting the low bit from zero gives all ones or all zeros, so the polynomial is
        // mixed in only when the bit shifted out was 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return static_cast<int>(~crc);
}

void Animator::Load(const Settings& s) {
    std::string mode = s.String("updateMode", "Normal");
    if (mode == "Normal")
        updateMode = AnimatorUpdateMode::Normal;
    else if (mode == "UnscaledTime")
        updateMode = AnimatorUpdateMode::UnscaledTime;
    else
        s.Fail("updateMode", "expected \"Normal\" or \"UnscaledTime\", not \"" + mode + "\"");
    applyRootMotion = s.Bool("applyRootMotion", false);
    keepAnimatorStateOnDisable = s.Bool("keepAnimatorStateOnDisable", false);
    speed = s.Float("speed", 1);
    controller_.Load(s);
    // Comes after the controller is loaded, because it sizes the values and layers from it.
    ResetToDefaults();
}

// Writes the setup only: parameter values, current states and running blends are not saved.
void Animator::Save(nlohmann::json& out) const {
    out["updateMode"] = updateMode == AnimatorUpdateMode::Normal ? "Normal" : "UnscaledTime";
    out["applyRootMotion"] = applyRootMotion;
    out["keepAnimatorStateOnDisable"] = keepAnimatorStateOnDisable;
    if (speed != 1) out["speed"] = speed;
    controller_.Save(out);
}

// Puts each layer back to its default state and drops any blend under way. Triggers start unset
// whatever default their parameter carries.
void Animator::ResetToDefaults() {
    values_.resize(controller_.parameters.size());
    for (size_t i = 0; i < values_.size(); ++i)
        values_[i] = IsTrigger(controller_.parameters[i].type)
                         ? 0.0f
                         : controller_.parameters[i].defaultValue;
    layers_.assign(controller_.layers.size(), LayerState{});
    for (size_t i = 0; i < layers_.size(); ++i)
        layers_[i].current = controller_.layers[i].defaultState;
}

void Animator::OnEnable() {
    App::AddStageHandler(FrameStage::Animators, &Animator::StepAll);
    auto& live = Live();
    // Remembering the slot lets OnDisable take the animator out without searching the list.
    liveSlot_ = live.size();
    live.push_back(this);
}

void Animator::OnDisable() {
    auto& live = Live();
    // The last animator fills the gap and learns its new slot: with A, B, C in the list, removing
    // A leaves C, B and C gets slot 0.
    if (liveSlot_ < live.size() && live[liveSlot_] == this) {
        live[liveSlot_] = live.back();
        live[liveSlot_]->liveSlot_ = liveSlot_;
        live.pop_back();
    }
    // Has to follow the removal: when this animator is itself the last one, the block above writes
    // its slot again.
    liveSlot_ = static_cast<size_t>(-1);
    // Parameters go back to their defaults too, not just the states.
    if (!keepAnimatorStateOnDisable) ResetToDefaults();
}

void Animator::StepAll() {
    auto& live = Live();
    const float dt = Time::deltaTime();
    const float udt = Time::unscaledDeltaTime();
    // A clip may switch objects with animators on or off while this runs, which changes the
    // list: an animator that left its place has the last one moved into it, stepped next.
    for (size_t i = 0; i < live.size();) {
        Animator* a = live[i];
        a->Step(a->updateMode == AnimatorUpdateMode::UnscaledTime ? udt : dt);
        // After the step a is only compared, not used, so it does not matter if the step removed
        // it. Animators enabled during the pass join at the end and are stepped in the same pass.
        if (i < live.size() && live[i] == a) ++i;
    }
}

void Animator::Warn(std::string_view message) const {
    std::string who = gameObject() ? gameObject()->name : std::string("?");
    Log::Warning("Animator on '" + who + "': " + std::string(message));
}

// A negative layer means any, and the first layer that has the state wins. The search is done here
// so that the warning can show the name instead of its hash.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const int hash = StringToHash(stateName);
    for (int l = 0; l < layerCount(); ++l)
        if ((layer < 0 || layer == l) && controller_.FindState(l, hash) >= 0)
            return Play(hash, l, normalizedTime);
    Warn("no state named '" + std::string(stateName) + "'");
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    int l = layer;
    int state = -1;
    if (l < 0) {
        for (int i = 0; i < layerCount() && state < 0; ++i)
            if ((state = controller_.FindState(i, stateHash)) >= 0) l = i;
    } else {
        state = controller_.FindState(l, stateHash);
    }
    if (state < 0) {
        Warn("no state with hash " + std::to_string(stateHash) +
             (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
        return;
    }
    LayerState& L = layers_[l];
    // Negative infinity stands for no start time given. A state already playing with no blend
    // under way is then left to run on; a finite time starts it anew even if it is current.
    const bool fromCurrent = std::isinf(normalizedTime) && normalizedTime < 0;
    if (fromCurrent && L.current == state && L.next < 0) return;
    L.current = state;
    // Normalized time is a fraction of the state's length: 0.5 in a state of 2 seconds starts at 1
    // second. Infinities and NaN start at 0.
    L.time = fromCurrent || !std::isfinite(normalizedTime)
                 ? 0.0f
                 : normalizedTime * controller_.layers[l].states[state].length;
    // Playing a state cuts off a running blend at once.
    L.next = -1;
    L.blend = L.blendDuration = 0;
}

// The lookup shared by the setters and getters: an index good for both values_ and the
// controller's parameters, or -1 after a warning. The type must match exactly, so SetBool on a
// trigger changes nothing.
int Animator::Parameter(int id, AnimatorParameterType type, std::string_view what) const {
    int i = controller_.FindParameter(id);
    if (i < 0) {
        Warn("parameter '" + std::string(what) + "' does not exist");
        return -1;
    }
    AnimatorParameterType actual = controller_.parameters[i].type;
    if (actual != type) {
        Warn("parameter '" + controller_.parameters[i].name + "' is not of the type asked for");
        return -1;
    }
    return i;
}

// The trigger stays set until Take uses it or ResetTrigger clears it, so setting it twice before a
// transition counts once.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(StringToHash(name), AnimatorParameterType::Trigger, name); i >= 0)
        values_[i] = 1;
}
void Animator::SetTrigger(int id) {
    if (int i = Parameter(id, AnimatorParameterType::Trigger, std::to_string(id)); i >= 0)
        values_[i] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(StringToHash(name), AnimatorParameterType::Trigger, name); i >= 0)
        values_[i] = 0;
}
void Animator::ResetTrigger(int id) {
    if (int i = Parameter(id, AnimatorParameterType::Trigger, std::to_string(id)); i >= 0)
        values_[i] = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(StringToHash(name), AnimatorParameterType::Bool, name); i >= 0)
        values_[i] = value ? 1.0f : 0.0f;
}
void Animator::SetBool(int id, bool value) {
    if (int i = Parameter(id, AnimatorParameterType::Bool, std::to_string(id)); i >= 0)
        values_[i] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(StringToHash(name), AnimatorParameterType::Bool, name);
    return i >= 0 && values_[i] != 0;
}
bool Animator::GetBool(int id) const {
    int i = Parameter(id, AnimatorParameterType::Bool, std::to_string(id));
    return i >= 0 && values_[i] != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(StringToHash(name), AnimatorParameterType::Float, name); i >= 0)
        values_[i] = value;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(StringToHash(name), AnimatorParameterType::Float, name);
    return i >= 0 ? values_[i] : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    // Stored as a float, which holds whole numbers exactly up to 16,777,216 either side of zero;
    // 16,777,217 would come back as 16,777,216.
    if (int i = Parameter(StringToHash(name), AnimatorParameterType::Int, name); i >= 0)
        values_[i] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(StringToHash(name), AnimatorParameterType::Int, name);
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}

// Expects a valid layer, which the callers check; a negative state gives a blank result.
AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    AnimatorStateInfo info;
    if (state < 0) return info;
    const AnimatorState& st = controller_.layers[layer].states[state];
    info.shortNameHash = st.hash;
    info.fullPathHash = st.fullPathHash;
    // Not wrapped: 3 seconds into a state of 2 gives 1.5, the whole part counting the times
    // through.
    info.normalizedTime = time / st.length;
    info.speed = st.speed;
    // The time the state takes to play: 2 seconds at speed 2, or at -2, is reported as 1. At speed
    // 0 the plain length stands in, which avoids dividing by zero.
    info.length = st.speed != 0 ? st.length / std::fabs(st.speed) : st.length;
    info.loop = st.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return Info(layer, layers_[layer].current, layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    // Outside a transition next is negative, and Info answers with a blank.
    return Info(layer, layers_[layer].next, layers_[layer].nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

bool Animator::HasState(int layer, int stateHash) const {
    return controller_.FindState(layer, stateHash) >= 0;
}

// The exit time, if any, and every condition must hold. A transition with neither passes on the
// first step it is looked at.
bool Animator::Passes(const AnimatorTransition& t, const AnimatorState& st, float prevNorm,
                      float norm) const {
    if (t.hasExitTime) {
        // With an exit at 0.75, going from 1.7 to 1.8 crosses 1.75 and passes, while 1.8 to 1.9
        // does not. The test against e matters for exits beyond the first time through: for 1.75,
        // going from 0.7 to 0.8 would otherwise count as a crossing.
        const float e = t.exitTime;
        // A looping state offers its exit once per time through; one that stays at its end
        // offers it for as long as it stays.
        bool reached =
            st.loop ? norm >= e && std::floor(prevNorm - e) < std::floor(norm - e) : norm >= e;
        if (!reached) return false;
    }
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v != 0;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Exact comparison suits integers, which SetInteger stores as whole floats.
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Take(LayerState& L, const AnimatorTransition& t) {
    // Only the triggers this transition asks for are used up; others stay set for later. They are
    // cleared whether the switch is instant or blended.
    for (const AnimatorCondition& c : t.conditions)
        if (IsTrigger(controller_.parameters[c.parameter].type)) values_[c.parameter] = 0;
    if (t.duration <= 0) {
        L.current = t.to;
        L.time = 0;
        return;
    }
    // The old state stays current while the blend lasts; Step makes the change when it ends.
    L.next = t.to;
    L.nextTime = 0;
    L.blend = 0;
    L.blendDuration = t.duration;
}

void Animator::Step(float dt) {
    const float d = dt * speed;
    for (size_t li = 0; li < layers_.size(); ++li) {
        LayerState& L = layers_[li];
        const AnimatorLayer& def = controller_.layers[li];
        // A layer without a state is passed over, here and in ApplyClips.
        if (L.current < 0) continue;
        const AnimatorState& cur = def.states[L.current];
        // Taken before the clock moves, since Passes needs both ends of the step to see an exit
        // time being crossed.
        const float prevNorm = L.time / cur.length;
        L.time += d * cur.speed;
        if (L.next >= 0) {
            L.nextTime += d * def.states[L.next].speed;
            // The blend runs at the animator's speed but not at either state's. With a duration of
            // 0.25 and steps of 0.1 it ends on the third step.
            L.blend += d;
            if (L.blend >= L.blendDuration) {
                L.current = L.next;
                // The new state keeps the time it gathered during the blend, so its clip does not
                // jump.
                L.time = L.nextTime;
                L.next = -1;
            }
            // No transition is looked at during a blend, nor in the step that ends it, so a
            // trigger set meanwhile waits.
            continue;
        }
        const float norm = L.time / cur.length;
        // Transitions from any state are looked at first, then the state's own, in order.
        const AnimatorTransition* taken = nullptr;
        for (const AnimatorTransition& t : def.anyState) {
            // Without this, a condition that stays true would restart the state on every step.
            if (t.to == L.current && !t.canTransitionToSelf) continue;
            if (Passes(t, cur, prevNorm, norm)) {
                taken = &t;
                break;
            }
        }
        if (!taken)
            for (const AnimatorTransition& t : cur.transitions)
                if (Passes(t, cur, prevNorm, norm)) {
                    taken = &t;
                    break;
                }
        if (taken) Take(L, *taken);
    }
    // The pose is written once, after all layers have moved on.
    ApplyClips();
}

// Layers write in order, so a later one overwrites an earlier one where both move the same
// property.
void Animator::ApplyClips() {
    Transform* root = transform();
    if (!root) return;
    for (size_t li = 0; li < layers_.size(); ++li) {
        const LayerState& L = layers_[li];
        if (L.current < 0) continue;
        const AnimatorLayer& def = controller_.layers[li];
        const AnimatorState& cur = def.states[L.current];
        const ClipCurve* missing = nullptr;
        // The current clip goes on at full weight first, because the next one is blended over
        // whatever the objects hold. With a scale of 1 here and 0.5 in the next clip, 0.05 into a
        // blend of 0.2 gives a weight of 0.25 and a scale of 0.875.
        if (!cur.clip.empty()) missing = cur.clip.Apply(*root, cur.clip.ClipTime(L.time), 1);
        if (L.next >= 0) {
            const AnimatorState& next = def.states[L.next];
            if (!next.clip.empty()) {
                float w = L.blendDuration > 0 ? Mathf::Clamp01(L.blend / L.blendDuration) : 1;
                const ClipCurve* m = next.clip.Apply(*root, next.clip.ClipTime(L.nextTime), w);
                if (!missing) missing = m;
            }
        }
        // Once per animator: an object a clip names can be made later, but usually it is a typo.
        if (missing && !warnedMissing_) {
            warnedMissing_ = true;
            Warn("a clip's curve of '" +
                 std::string(AnimationClip::PropertyName(missing->property)) +
                 "' finds nothing to move at '" + missing->path + "'");
        }
    }
}

}  // namespace engine
