#pragma once
// What an animator can do, as its template describes it: parameters, and per layer the states
// (name, length, loop, speed), the default state and the transitions between states, taken on
// triggers, bools and numbers, at an exit time, or both.
//
//   "parameters": [{"name": "Run", "type": "Trigger"}, {"name": "Show", "type": "Bool"}],
//   "layers": [{"name": "Base Layer", "default": "Idle",
//               "states": [{"name": "Idle", "length": 1, "loop": true,
//                           "transitions": [{"to": "Run", "trigger": "Run"},
//                                           {"to": "Wave", "bool": "Show", "value": true,
//                                            "duration": 0.25}]},
//                          {"name": "Hit", "length": 0.5,
//                           "transitions": [{"to": "Idle", "exitTime": 1}]}],
//               "anyState": [{"to": "Hit", "trigger": "Hit"}]}]
//
// A single layer may be written without "layers": "states", "default" and "anyState" at the top.
// A state may carry a "clip" (engine/anim/AnimationClip.h) instead of its "length" and "loop".
// A transition may list "conditions": [{"param": "Speed", "mode": "Greater", "threshold": 1}]
// (modes If, IfNot, Greater, Less, Equals, NotEqual).
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class Settings;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into the parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int to = 0;  // state index in the layer
    bool hasExitTime = false;
    float exitTime = 1;  // normalised
    float duration = 0;  // seconds of blending, during which the target is the "next" state
    bool canTransitionToSelf = true;  // any-state transitions only
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    int fullPathHash = 0;
    float length = 1;  // a state with a clip has the clip's length and loop
    bool loop = false;
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
    AnimationClip clip;  // empty: the state moves nothing
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;  // -1 when the layer has no states
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
};

class AnimatorController {
public:
    // Reads the definition from an animator's settings; a bad one fails through s.Fail.
    void Load(const Settings& s);
    void Save(nlohmann::json& out) const;

    int FindParameter(int hash) const;
    // The state's index in a layer, or -1.
    int FindState(int layer, int hash) const;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

}  // namespace engine
