/*
 * Turns an animator's settings into parameters, layers, states and transitions, and writes them
 * back as JSON. Loading goes parameters first, then each layer's states, then its transitions,
 * because names are resolved into indices into the lists already built. Saving turns those indices
 * back into names, so the parameter and state lists must not be reordered or shortened without
 * updating the indices. Name lookups go through Animator::StringToHash, and bad input is reported
 * through the Fail of the settings node at fault.
 */
#include "engine/anim/AnimatorController.h"

#include <array>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/Settings.h"

namespace engine {
namespace {

// One row per condition mode, used in both directions: loading matches the text without regard to
// case, saving writes the spelling given here. A mode without a row would be saved with no "mode"
// key and come back as If, the loading default.
struct ModeName {
    AnimatorConditionMode mode;
    const char* name;
};
// The array size must equal the number of rows. A spare element would have a null name, which
// SameLetters would read through.
constexpr std::array<ModeName, 6> kModes{{{AnimatorConditionMode::If, "If"},
                                          {AnimatorConditionMode::IfNot, "IfNot"},
                                          {AnimatorConditionMode::Greater, "Greater"},
                                          {AnimatorConditionMode::Less, "Less"},
                                          {AnimatorConditionMode::Equals, "Equals"},
                                          {AnimatorConditionMode::NotEqual, "NotEqual"}}};

// The same two-way table for parameter types. A type without a row would be saved with no "type"
// and load again as Bool.
struct TypeName {
    AnimatorParameterType type;
    const char* name;
};
constexpr std::array<TypeName, 4> kTypes{{{AnimatorParameterType::Float, "Float"},
                                          {AnimatorParameterType::Int, "Int"},
                                          {AnimatorParameterType::Bool, "Bool"},
                                          {AnimatorParameterType::Trigger, "Trigger"}}};

// Compares whole words, ignoring case. The loop stops at the shorter text, and the final test
// rejects a mere prefix: "if" against "IfNot" stops at i = 2 with 'N' still to come, so it is
// false. The unsigned char casts matter because tolower is undefined for negative values other
// than EOF.
bool SameLetters(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

// Callers index c.parameters with the result straight away, so this relies on Fail not returning;
// otherwise they would index with -1.
int ParameterIndex(const AnimatorController& c, const Settings& s, const std::string& name) {
    int i = c.FindParameter(Animator::StringToHash(name));
    if (i < 0) s.Fail("no parameter named '" + name + "'");
    return i;
}

// Needs c.parameters and all of layer.states filled in already. The "trigger" and "bool"
// shorthands become ordinary conditions, placed ahead of those from "conditions", so nothing later
// has to know which form was written.
AnimatorTransition ReadTransition(const AnimatorController& c, const AnimatorLayer& layer,
                                  const Settings& t) {
    AnimatorTransition out;
    std::string to = t.String("to");
    out.to = -1;
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == to) out.to = static_cast<int>(i);
    if (out.to < 0) t.Fail("to", "no state named '" + to + "' in layer '" + layer.name + "'");
    // Whether the key is present decides if there is an exit time, not its value: "exitTime": 1
    // waits for the end of the state, while leaving it out stores the same 1 with hasExitTime
    // false.
    out.hasExitTime = t.Has("exitTime");
    out.exitTime = t.Float("exitTime", 1);
    if (out.exitTime < 0) t.Fail("exitTime", "must not be negative");
    out.duration = t.Float("duration", 0);
    if (out.duration < 0) t.Fail("duration", "must not be negative");
    out.canTransitionToSelf = t.Bool("canTransitionToSelf", true);
    if (t.Has("trigger")) {
        int p = ParameterIndex(c, t, t.String("trigger"));
        if (c.parameters[p].type != AnimatorParameterType::Trigger)
            t.Fail("trigger", "'" + c.parameters[p].name + "' is not a trigger");
        out.conditions.push_back({p, AnimatorConditionMode::If, 0});
    }
    if (t.Has("bool")) {
        int p = ParameterIndex(c, t, t.String("bool"));
        if (c.parameters[p].type != AnimatorParameterType::Bool)
            t.Fail("bool", "'" + c.parameters[p].name + "' is not a bool");
        // "value": false becomes IfNot, so the wanted value lives in the mode and the threshold
        // stays 0.
        out.conditions.push_back(
            {p, t.Bool("value", true) ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot,
             0});
    }
    for (const Settings& cs : t.Array("conditions")) {
        AnimatorCondition cond;
        cond.parameter = ParameterIndex(c, cs, cs.String("param"));
        std::string mode = cs.String("mode", "If");
        bool found = false;
        for (const ModeName& m : kModes)
            if (SameLetters(mode, m.name)) {
                cond.mode = m.mode;
                found = true;
            }
        if (!found) cs.Fail("mode", "unknown condition mode '" + mode + "'");
        cond.threshold = cs.Float("threshold", 0);
        out.conditions.push_back(cond);
    }
    // With neither, there would be nothing for the transition to wait for.
    if (!out.hasExitTime && out.conditions.empty())
        t.Fail("a transition needs an exit time or a condition");
    return out;
}

// Builds the layer in a local and appends it to c only at the end, once every state, transition
// and default has been read.
void ReadLayer(AnimatorController& c, const Settings& ls, std::string name) {
    AnimatorLayer layer;
    layer.name = std::move(name);
    std::vector<Settings> states = ls.Array("states");
    for (const Settings& ss : states) {
        AnimatorState st;
        st.name = ss.String("name");
        if (st.name.empty()) ss.Fail("name", "a state needs a name");
        for (const AnimatorState& other : layer.states)
            if (other.name == st.name) ss.Fail("name", "two states named '" + st.name + "'");
        st.hash = Animator::StringToHash(st.name);
        // The layer name is part of this text: "Idle" in "Base Layer" hashes "Base Layer.Idle".
        st.fullPathHash = Animator::StringToHash(layer.name + "." + st.name);
        if (ss.Has("clip")) {
            // One length for both, so exit times and end-of-state checks follow the clip.
            for (const char* own : {"length", "loop"})
                if (ss.Has(own))
                    ss.Fail(own, "a state with a clip takes its length and loop from the clip");
            st.clip.Load(ss.Child("clip"));
            st.length = st.clip.length;
            st.loop = st.clip.loop;
        } else {
            st.length = ss.Float("length", 1);
            // Written as a negated test so that NaN is refused along with zero and negative
            // lengths.
            if (!(st.length > 0)) ss.Fail("length", "must be more than 0 seconds");
            st.loop = ss.Bool("loop", false);
        }
        st.speed = ss.Float("speed", 1);
        layer.states.push_back(std::move(st));
    }
    // Transitions name states that may come later in the list: read them once all are known.
    for (size_t i = 0; i < states.size(); ++i)
        for (const Settings& ts : states[i].Array("transitions"))
            layer.states[i].transitions.push_back(ReadTransition(c, layer, ts));
    for (const Settings& ts : ls.Array("anyState"))
        layer.anyState.push_back(ReadTransition(c, layer, ts));
    // Without a "default" key the first state listed is the default.
    layer.defaultState = layer.states.empty() ? -1 : 0;
    if (ls.Has("default")) {
        std::string def = ls.String("default");
        // Cleared first so that an unknown name is caught below instead of quietly leaving state 0
        // as the default.
        layer.defaultState = -1;
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == def) layer.defaultState = static_cast<int>(i);
        if (layer.defaultState < 0) ls.Fail("default", "no state named '" + def + "'");
    }
    c.layers.push_back(std::move(layer));
}

// Writes only what differs from the loading defaults, except that an exit time is written whenever
// there is one, since its presence carries meaning. Shorthands come out in the long form:
// "trigger": "Run" is saved as a condition with param "Run" and mode "If", which loads to the same
// transition.
nlohmann::json WriteTransition(const AnimatorController& c, const AnimatorLayer& layer,
                               const AnimatorTransition& t) {
    nlohmann::json j;
    j["to"] = layer.states[t.to].name;
    if (t.hasExitTime) j["exitTime"] = t.exitTime;
    if (t.duration > 0) j["duration"] = t.duration;
    if (!t.canTransitionToSelf) j["canTransitionToSelf"] = false;
    if (!t.conditions.empty()) {
        nlohmann::json conds = nlohmann::json::array();
        for (const AnimatorCondition& cond : t.conditions) {
            nlohmann::json cj;
            cj["param"] = c.parameters[cond.parameter].name;
            for (const ModeName& m : kModes)
                if (m.mode == cond.mode) cj["mode"] = m.name;
            if (cond.threshold != 0) cj["threshold"] = cond.threshold;
            conds.push_back(std::move(cj));
        }
        j["conditions"] = std::move(conds);
    }
    return j;
}

}  // namespace

// Replaces whatever was loaded before. Parameters must come before layers because transitions look
// them up while being read.
void AnimatorController::Load(const Settings& s) {
    parameters.clear();
    layers.clear();
    for (const Settings& ps : s.Array("parameters")) {
        AnimatorParameter p;
        p.name = ps.String("name");
        if (p.name.empty()) ps.Fail("name", "a parameter needs a name");
        p.hash = Animator::StringToHash(p.name);
        // Compares hashes, not text, since parameters are found by hash later: two different names
        // with the same hash are refused too. p is not in the list yet, so it cannot match itself.
        if (FindParameter(p.hash) >= 0) ps.Fail("name", "two parameters named '" + p.name + "'");
        std::string type = ps.String("type", "Bool");
        bool found = false;
        for (const TypeName& t : kTypes)
            if (SameLetters(type, t.name)) {
                p.type = t.type;
                found = true;
            }
        if (!found) ps.Fail("type", "unknown parameter type '" + type + "'");
        // Every type shares one float. Bools become 1 or 0, and ints are exact up to 16777216 in
        // size. A trigger has no branch, so its default stays 0 and a "default" key on it is not
        // read.
        if (p.type == AnimatorParameterType::Bool)
            p.defaultValue = ps.Bool("default", false) ? 1.0f : 0.0f;
        else if (p.type == AnimatorParameterType::Int)
            p.defaultValue = static_cast<float>(ps.Int("default", 0));
        else if (p.type == AnimatorParameterType::Float)
            p.defaultValue = ps.Float("default", 0);
        parameters.push_back(std::move(p));
    }
    if (s.Has("layers")) {
        if (s.Has("states")) s.Fail("states", "give either \"layers\" or \"states\", not both");
        // Numbers unnamed layers by position: the first is "Base Layer", the second "Layer 1", the
        // third "Layer 2".
        int n = 0;
        for (const Settings& ls : s.Array("layers")) {
            std::string name =
                ls.String("name", n == 0 ? "Base Layer" : "Layer " + std::to_string(n));
            ReadLayer(*this, ls, std::move(name));
            ++n;
        }
    } else if (s.Has("states")) {
        // The top-level settings double as the layer's own, so "states", "default" and "anyState"
        // are read from there, and the name is fixed.
        ReadLayer(*this, s, "Base Layer");
    }
}

// Always writes the "layers" form, even for a definition loaded from the single-layer shorthand;
// Load refuses both forms together.
void AnimatorController::Save(nlohmann::json& out) const {
    nlohmann::json params = nlohmann::json::array();
    for (const AnimatorParameter& p : parameters) {
        nlohmann::json j;
        j["name"] = p.name;
        for (const TypeName& t : kTypes)
            if (t.type == p.type) j["type"] = t.name;
        if (p.type == AnimatorParameterType::Bool)
            j["default"] = p.defaultValue != 0;
        else if (p.type == AnimatorParameterType::Int)
            j["default"] = static_cast<int>(p.defaultValue);
        else if (p.type == AnimatorParameterType::Float)
            j["default"] = p.defaultValue;
        params.push_back(std::move(j));
    }
    out["parameters"] = std::move(params);
    nlohmann::json ls = nlohmann::json::array();
    for (const AnimatorLayer& layer : layers) {
        nlohmann::json lj;
        lj["name"] = layer.name;
        // Left out for a layer with no states, where any name would fail on loading.
        if (layer.defaultState >= 0) lj["default"] = layer.states[layer.defaultState].name;
        nlohmann::json states = nlohmann::json::array();
        for (const AnimatorState& st : layer.states) {
            nlohmann::json sj;
            sj["name"] = st.name;
            // Length and loop are written only without a clip, because ReadLayer rejects either
            // key beside one.
            if (st.clip.empty()) {
                sj["length"] = st.length;
                sj["loop"] = st.loop;
            } else {
                st.clip.Save(sj["clip"]);
            }
            if (st.speed != 1) sj["speed"] = st.speed;
            nlohmann::json ts = nlohmann::json::array();
            for (const AnimatorTransition& t : st.transitions)
                ts.push_back(WriteTransition(*this, layer, t));
            if (!ts.empty()) sj["transitions"] = std::move(ts);
            states.push_back(std::move(sj));
        }
        lj["states"] = std::move(states);
        nlohmann::json any = nlohmann::json::array();
        for (const AnimatorTransition& t : layer.anyState)
            any.push_back(WriteTransition(*this, layer, t));
        if (!any.empty()) lj["anyState"] = std::move(any);
        ls.push_back(std::move(lj));
    }
    out["layers"] = std::move(ls);
}

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// Matches the hash of the state's short name only; a fullPathHash is not looked up here. A layer
// out of range gives -1, so callers may pass an unchecked layer number.
int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
