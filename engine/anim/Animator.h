#pragma once
// Plays the states its template defines, one current state per layer, and moves between them on
// triggers, bools, numbers and exit times. It steps in FrameStage::Animators on scaled time (or
// unscaled), and each step writes the current states' clips (positions, scales, colours, alphas,
// active flags) into the objects below it; during a transition the next state's clip is blended
// over the current one's. The game and tests read which state runs and how far through it is.
#include <limits>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    // The number a name is known by (a CRC-32 of its text), for states and parameters.
    static int StringToHash(std::string_view name);

    bool applyRootMotion = false;
    // Off: deactivating the object sends every layer back to its default state and every
    // parameter to its default, as a fresh animator.
    bool keepAnimatorStateOnDisable = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;

    // Starts a state at once. layer -1: the first layer that has it. With no normalizedTime the
    // state starts from its beginning unless it is already the one playing; with one, it starts
    // there. Any transition under way is dropped.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int stateHash, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());

    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state a transition is blending into; shortNameHash 0 when there is none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateHash) const;
    int layerCount() const { return static_cast<int>(controller_.layers.size()); }
    const AnimatorController& controller() const { return controller_; }

    // Advances by dt seconds of its clock (the frame stage passes scaled or unscaled time).
    void Step(float dt);
    static void StepAll();

    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        int current = -1;
        float time = 0;  // seconds into the current state at speed 1
        int next = -1;
        float nextTime = 0;
        float blend = 0;
        float blendDuration = 0;
    };

    void ResetToDefaults();
    int Parameter(int id, AnimatorParameterType type, std::string_view what) const;
    void Warn(std::string_view message) const;
    AnimatorStateInfo Info(int layer, int state, float time) const;
    bool Passes(const AnimatorTransition& t, const AnimatorState& st, float prevNorm,
                float norm) const;
    void Take(LayerState& layer, const AnimatorTransition& t);
    // Writes what the states' clips hold at this time into the objects they move.
    void ApplyClips();

    AnimatorController controller_;
    std::vector<float> values_;
    std::vector<LayerState> layers_;
    size_t liveSlot_ = static_cast<size_t>(-1);
    bool warnedMissing_ = false;
};

}  // namespace engine
