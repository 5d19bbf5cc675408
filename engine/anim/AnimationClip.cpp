/*
 * Turns clip settings into keyframed curves and back, and writes the curves' values onto a tree of
 * objects. Load does the checking: it leaves each curve with at least one key in strictly
 * increasing time, and Sample relies on that without looking again. In playback ClipTime first
 * turns the seconds a state has played into a time within the clip, then Apply samples each curve
 * there and sets the matching property. Playback does not change the clip; what it blends with is
 * read from the objects themselves. Two name tables serve both reading and writing, so the
 * spellings agree.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct NamedProperty {
    ClipProperty property;
    const char* name;
};
// Each property needs a row here: without one Load refuses its name, Save writes no "property"
// field and PropertyName answers "?". The array's size has to grow with the enum.
constexpr std::array<NamedProperty, 8> kProperties{
    {{ClipProperty::Position, "position"},
     {ClipProperty::Scale, "scale"},
     {ClipProperty::Rotation, "rotation"},
     {ClipProperty::AnchoredPosition, "anchoredPosition"},
     {ClipProperty::Color, "color"},
     {ClipProperty::Alpha, "alpha"},
     {ClipProperty::GroupAlpha, "groupAlpha"},
     {ClipProperty::Active, "active"}}};

struct InterpolationName {
    ClipInterpolation interpolation;
    const char* name;
};
constexpr std::array<InterpolationName, 3> kInterpolations{
    {{ClipInterpolation::Linear, "Linear"},
     {ClipInterpolation::Smooth, "Smooth"},
     {ClipInterpolation::Constant, "Constant"}}};

// Compares without regard to case, so "AnchoredPosition" is accepted for "anchoredPosition". Both
// must end together: a name that is only the beginning of the other does not match.
bool SameLetters(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

// One key's value, read with the same rules as any setting of that kind.
void ReadValue(ClipProperty p, const nlohmann::json& v, const std::string& where, ClipKey& key) {
    // Settings reads named fields, so the bare value is wrapped in an object with one field. where
    // carries the key's position into any error message.
    nlohmann::json wrap = nlohmann::json::object();
    wrap["value"] = v;
    Settings s(wrap, where);
    switch (p) {
        case ClipProperty::Position:
        case ClipProperty::Scale:
        case ClipProperty::Rotation: {
            Vector3 x = s.Vec3("value");
            key.value[0] = x.x;
            key.value[1] = x.y;
            key.value[2] = x.z;
            break;
        }
        case ClipProperty::AnchoredPosition: {
            Vector2 x = s.Vec2("value");
            key.value[0] = x.x;
            key.value[1] = x.y;
            break;
        }
        case ClipProperty::Color: {
            Color c = s.ColorValue("value");
            key.value[0] = c.r;
            key.value[1] = c.g;
            key.value[2] = c.b;
            key.value[3] = c.a;
            break;
        }
        case ClipProperty::Alpha:
        case ClipProperty::GroupAlpha:
            key.value[0] = s.Float("value");
            break;
        case ClipProperty::Active:
            // A flag is stored as 1 or 0 so that keys have a single form; WriteValue and Apply
            // turn it back with a threshold of 0.5.
            key.value[0] = s.Bool("value") ? 1.0f : 0.0f;
            break;
    }
}

// The inverse of ReadValue: one number for the alphas, true or false for Active, otherwise an
// array of as many numbers as the property has components.
nlohmann::json WriteValue(const ClipCurve& c, const ClipKey& k) {
    switch (c.property) {
        case ClipProperty::Alpha:
        case ClipProperty::GroupAlpha:
            return k.value[0];
        case ClipProperty::Active:
            return k.value[0] >= 0.5f;
        default:
            break;
    }
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < c.components(); ++i)
        a.push_back(k.value[i]);
    return a;
}

// A misspelt field would silently leave a curve at its default: refuse it.
void OnlyKeys(const Settings& s, std::initializer_list<const char*> known) {
    // This has to come before the loop, as asking an array's iterator for its key throws in the
    // JSON library.
    if (!s.raw().is_object()) s.Fail("expected an object");
    for (auto it = s.raw().begin(); it != s.raw().end(); ++it) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || it.key() == k;
        if (!ok) s.Fail("unknown field \"" + it.key() + "\"");
    }
}

}  // namespace

int ClipCurve::components() const {
    switch (property) {
        case ClipProperty::Position:
        case ClipProperty::Scale:
        case ClipProperty::Rotation:
            return 3;
        case ClipProperty::AnchoredPosition:
            return 2;
        case ClipProperty::Color:
            return 4;
        case ClipProperty::Alpha:
        case ClipProperty::GroupAlpha:
        case ClipProperty::Active:
            break;
    }
    return 1;
}

// Needs at least one key. All four slots of out are written whatever the property; those beyond
// components() come from the zeros a key starts with.
void ClipCurve::Sample(float time, float (&out)[4]) const {
    // The first key later than `time`; keys are few, so a walk is as quick as a search.
    size_t i = 0;
    // With keys at 0, 0.1 and 0.2, a time of 0.15 stops at i = 2, halfway between the second and
    // third keys. A time exactly on a key counts as having reached it.
    while (i < keys.size() && keys[i].time <= time)
        ++i;
    const ClipKey& a = keys[i == 0 ? 0 : i - 1];
    // Before the first key, after the last, and for curves that do not interpolate, one key's
    // value is held. Active is among these even when its curve says Smooth.
    if (i == 0 || i == keys.size() || interpolation == ClipInterpolation::Constant ||
        property == ClipProperty::Active) {
        for (int k = 0; k < 4; ++k)
            out[k] = a.value[k];
        return;
    }
    const ClipKey& b = keys[i];
    // The divisor cannot be zero, since Load refuses two keys at the same time. Rotation is
    // interpolated as plain angles: halfway from 350 to 10 degrees is 180, so the short way round
    // is written as 350 to 370.
    float t = (time - a.time) / (b.time - a.time);
    // Eases in and out: 0.25 becomes 0.15625, while 0, 0.5 and 1 stay as they are.
    if (interpolation == ClipInterpolation::Smooth) t = t * t * (3 - 2 * t);
    for (int k = 0; k < 4; ++k)
        out[k] = a.value[k] + (b.value[k] - a.value[k]) * t;
}

void AnimationClip::Load(const Settings& s) {
    // Loading again replaces the old curves instead of adding to them.
    curves.clear();
    OnlyKeys(s, {"length", "loop", "curves"});
    for (const Settings& cs : s.Array("curves")) {
        OnlyKeys(cs, {"path", "property", "interpolation", "keys"});
        ClipCurve c;
        c.path = cs.String("path", "");
        std::string prop = cs.String("property");
        bool found = false;
        for (const NamedProperty& p : kProperties)
            if (SameLetters(prop, p.name)) {
                c.property = p.property;
                found = true;
            }
        if (!found)
            cs.Fail("property", "unknown property '" + prop +
                                    "' (position, scale, rotation, anchoredPosition, color, "
                                    "alpha, groupAlpha or active)");
        std::string interp = cs.String("interpolation", "Linear");
        found = false;
        for (const InterpolationName& n : kInterpolations)
            if (SameLetters(interp, n.name)) {
                c.interpolation = n.interpolation;
                found = true;
            }
        if (!found)
            cs.Fail("interpolation",
                    "unknown interpolation '" + interp + "' (Linear, Smooth or Constant)");
        // Keys are taken from the raw JSON because each pairs a number with a value whose form
        // depends on the property. That is why the property is settled first.
        const nlohmann::json& raw = cs.raw();
        auto keys = raw.find("keys");
        if (keys == raw.end() || !keys->is_array() || keys->empty())
            cs.Fail("keys", "a curve needs an array of keys [time, value]");
        for (size_t i = 0; i < keys->size(); ++i) {
            const nlohmann::json& kj = (*keys)[i];
            const std::string where = cs.where() + ".keys[" + std::to_string(i) + "]";
            if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number())
                Settings(kj, where).Fail("a key is [time in seconds, value]");
            ClipKey key;
            key.time = kj[0].get<float>();
            if (key.time < 0) Settings(kj, where).Fail("a key's time must not be negative");
            // Equal times are refused as well, because Sample divides by the gap between
            // neighbouring keys.
            if (!c.keys.empty() && key.time <= c.keys.back().time)
                Settings(kj, where).Fail("keys must be in increasing time");
            ReadValue(c.property, kj[1], where, key);
            c.keys.push_back(key);
        }
        // Two such curves would overwrite each other in Apply. Color and Alpha count as different
        // properties, so one object may have both, and the later in the list then decides the
        // alpha.
        for (const ClipCurve& before : curves)
            if (before.path == c.path && before.property == c.property)
                cs.Fail("two curves of '" + prop + "' on '" + c.path + "'");
        curves.push_back(std::move(c));
    }
    if (curves.empty()) s.Fail("curves", "a clip needs at least one curve");
    // Without a "length" the clip lasts until the latest key of any curve: curves ending at 0.2
    // and 0.5 give 0.5. A longer length holds the last values; a shorter one never reaches the
    // later keys.
    float last = 0;
    for (const ClipCurve& c : curves)
        last = std::max(last, c.keys.back().time);
    length = s.Float("length", last);
    // Written this way round so that NaN fails too. A clip whose only keys are at 0 needs an
    // explicit length.
    if (!(length > 0)) s.Fail("length", "must be more than 0 seconds (give it, or a later key)");
    loop = s.Bool("loop", false);
}

// Leaves out what Load fills in by itself: a loop of false and Linear interpolation. The field
// names must stay among those Load lists as known, or a saved clip would be refused.
void AnimationClip::Save(nlohmann::json& out) const {
    out["length"] = length;
    if (loop) out["loop"] = true;
    nlohmann::json cs = nlohmann::json::array();
    for (const ClipCurve& c : curves) {
        nlohmann::json cj;
        cj["path"] = c.path;
        for (const NamedProperty& p : kProperties)
            if (p.property == c.property) cj["property"] = p.name;
        if (c.interpolation != ClipInterpolation::Linear)
            for (const InterpolationName& n : kInterpolations)
                if (n.interpolation == c.interpolation) cj["interpolation"] = n.name;
        nlohmann::json keys = nlohmann::json::array();
        for (const ClipKey& k : c.keys)
            keys.push_back(nlohmann::json::array({k.time, WriteValue(c, k)}));
        cj["keys"] = std::move(keys);
        cs.push_back(std::move(cj));
    }
    out["curves"] = std::move(cs);
}

float AnimationClip::ClipTime(float seconds) const {
    // Also keeps fmod below from dividing by zero, which would give NaN.
    if (!(length > 0)) return 0;
    if (!loop) return Mathf::Clamp(seconds, 0.0f, length);
    // fmod keeps the sign of its input, and time can run backwards when a speed is negative. With
    // a length of 2, 4.5 gives 0.5, while -0.5 stays -0.5 and is lifted to 1.5.
    float t = std::fmod(seconds, length);
    return t < 0 ? t + length : t;
}

// Takes a time already passed through ClipTime. Below full weight the result depends on what the
// objects hold at the call, so the outgoing clip has to be applied first: a held 2 blended towards
// 4 at weight 0.25 gives 2.5.
const ClipCurve* AnimationClip::Apply(Transform& root, float time, float weight) const {
    const bool blend = weight < 1;
    const ClipCurve* missing = nullptr;
    for (const ClipCurve& c : curves) {
        Transform* t = root.Find(c.path);
        // A lost target does not stop the rest of the clip, and only the first is remembered for
        // the caller's warning.
        if (!t) {
            if (!missing) missing = &c;
            continue;
        }
        float v[4];
        c.Sample(time, v);
        GameObject* go = t->gameObject();
        switch (c.property) {
            case ClipProperty::Position: {
                Vector3 p{v[0], v[1], v[2]};
                t->SetLocalPosition(blend ? Vector3::Lerp(t->localPosition(), p, weight) : p);
                break;
            }
            case ClipProperty::Scale: {
                Vector3 s{v[0], v[1], v[2]};
                t->SetLocalScale(blend ? Vector3::Lerp(t->localScale(), s, weight) : s);
                break;
            }
            case ClipProperty::Rotation: {
                // The angles become a quaternion before blending, so a blend turns the short way
                // round, unlike the interpolation between keys.
                Quaternion q = Quaternion::Euler(v[0], v[1], v[2]);
                t->SetLocalRotation(blend ? Quaternion::Slerp(t->localRotation(), q, weight) : q);
                break;
            }
            case ClipProperty::AnchoredPosition: {
                auto* rt = go->GetComponent<RectTransform>();
                if (!rt) {
                    if (!missing) missing = &c;
                    break;
                }
                Vector2 p{v[0], v[1]};
                rt->SetAnchoredPosition(blend ? Vector2::Lerp(rt->anchoredPosition(), p, weight)
                                              : p);
                break;
            }
            case ClipProperty::Color:
            case ClipProperty::Alpha: {
                auto* g = go->GetComponent<Graphic>();
                if (!g) {
                    if (!missing) missing = &c;
                    break;
                }
                // Alpha leaves the red, green and blue as they are, whereas Color sets all four.
                if (c.property == ClipProperty::Alpha) {
                    g->color.a = blend ? Mathf::Lerp(g->color.a, v[0], weight) : v[0];
                } else {
                    Color col{v[0], v[1], v[2], v[3]};
                    g->color = blend ? Color::Lerp(g->color, col, weight) : col;
                }
                break;
            }
            case ClipProperty::GroupAlpha: {
                auto* cg = go->GetComponent<CanvasGroup>();
                if (!cg) {
                    if (!missing) missing = &c;
                    break;
                }
                cg->alpha = blend ? Mathf::Lerp(cg->alpha, v[0], weight) : v[0];
                break;
            }
            case ClipProperty::Active: {
                // Switched over at the middle of a blend, never half on.
                const bool on = v[0] >= 0.5f;
                // Under half weight the object keeps the state it has. The comparison avoids
                // switching an object that is already as wanted.
                if (weight >= 0.5f && go->activeSelf() != on) go->SetActive(on);
                break;
            }
        }
    }
    return missing;
}

const char* AnimationClip::PropertyName(ClipProperty p) {
    for (const auto& n : kProperties)
        if (n.property == p) return n.name;
    return "?";
}

}  // namespace engine
