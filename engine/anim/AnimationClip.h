#pragma once
// What an animator state plays: keyframed curves, each moving one property of the animated
// object or of a child found by its path below it, over a length in seconds, once or looping.
//
//   "clip": {"length": 0.2, "loop": false, "curves": [
//       {"path": "Icon", "property": "scale", "keys": [[0, [1, 1, 1]], [0.1, [0.85, 0.85, 1]],
//                                                      [0.2, [1, 1, 1]]]},
//       {"path": "", "property": "groupAlpha", "interpolation": "Smooth", "keys": [[0, 0], [0.2,
//       1]]}]}
//
// A key is [time in seconds, value]; between keys the value is interpolated (Linear, Smooth or
// Constant), before the first key it is the first key's, after the last the last key's. A
// property a state's clip leaves alone keeps whatever it last had.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class Settings;
class Transform;

enum class ClipProperty {
    Position,          // the Transform's local position [x, y, z]
    Scale,             // local scale [x, y, z]
    Rotation,          // local rotation as Euler angles in degrees [x, y, z]
    AnchoredPosition,  // a RectTransform's anchored position [x, y]
    Color,             // a Graphic's colour
    Alpha,             // a Graphic's colour alpha only
    GroupAlpha,        // a CanvasGroup's alpha
    Active,            // the object's active flag: true or false, never in between
};

enum class ClipInterpolation { Linear, Smooth, Constant };

struct ClipKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
};

struct ClipCurve {
    std::string path;  // below the animated object; "" is the object itself
    ClipProperty property = ClipProperty::Position;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<ClipKey> keys;  // in time order, at least one

    // The value at `time` seconds into the clip, into out[0..components).
    void Sample(float time, float (&out)[4]) const;
    int components() const;
};

struct AnimationClip {
    float length = 0;  // seconds; 0: the state has no clip
    bool loop = false;
    std::vector<ClipCurve> curves;

    bool empty() const { return curves.empty(); }
    // Reads "length", "loop" and "curves"; a bad clip fails through s.Fail.
    void Load(const Settings& s);
    void Save(nlohmann::json& out) const;
    // The clip's own time for a state that has played `seconds`: wrapped into the length when
    // it loops, held at the end when it does not.
    float ClipTime(float seconds) const;
    // Writes every curve at `time` seconds of the clip to the objects below `root`. With weight
    // below 1 the clip is blended over what they hold now, which is how a transition hands over
    // from one state's clip to the next. A curve whose object (or component) is not there is
    // passed over; the first such curve is returned, nullptr when all were written.
    const ClipCurve* Apply(Transform& root, float time, float weight) const;
    // The property's name as templates write it.
    static const char* PropertyName(ClipProperty p);
};

}  // namespace engine
