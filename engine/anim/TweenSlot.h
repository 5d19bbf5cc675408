#pragma once
// One pooled tween: what it drives, how, and where it is on its way. Internal to the tween
// module; game code holds Tween handles.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Component;
class GameObject;
class Transform;

enum class TweenKind : std::uint8_t {
    Float,
    Vector2,
    Vector3,
    Color,
    Position,       // world position, whole vector or one axis
    LocalPosition,  // local position, whole vector or one axis
    LocalScale,
    Rotation,       // world rotation, shortest way
    LocalRotation,  // local rotation, shortest way
    EulerAngles,    // world Euler angles, component by component (can turn past 360)
    LocalEulerAngles,
    Path,       // through waypoints, at constant speed
    LocalPath,  // the same in the parent's space
    Shake,      // local position jitter that comes back to the start
    Sequence,
    Callback,  // a point on a sequence's timeline
    Interval,  // an empty stretch of a sequence's timeline
};

struct SequenceEntry {
    std::uint32_t index;
    float start;
};

struct TweenSlot {
    // Identity and state.
    std::uint32_t generation = 1;
    bool inUse = false;
    bool started = false;   // start values taken
    bool finished = false;  // reached its end (completion callback has run or is running)
    bool killed = false;
    bool paused = false;
    bool unscaled = false;
    bool hasParent = false;  // driven by a sequence
    TweenKind kind = TweenKind::Float;
    Ease ease = Ease::OutQuad;
    int axis = -1;  // -1: the whole vector; 0, 1, 2: only x, y or z
    float duration = 0;
    float delay = 0;
    float elapsed = 0;  // on its own: since creation; in a sequence: unused

    // What it drives and what it lives as long as.
    Transform* transform = nullptr;
    Component* target = nullptr;
    GameObject* targetObject = nullptr;

    // Values: `from` is read when the tween starts.
    float fromF[4] = {0, 0, 0, 0};
    float toF[4] = {0, 0, 0, 0};
    Quaternion fromQ, toQ;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vector2()> getVector2;
    std::function<void(Vector2)> setVector2;
    std::function<Vector3()> getVector3;
    std::function<void(Vector3)> setVector3;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
    std::function<void()> onComplete;

    // Paths: the caller's waypoints, then the sampled polyline with cumulative lengths.
    // Shakes: the offsets in `points` and the cumulative segment ends (0..1) in `lengths`.
    // Capacities are kept when the slot is reused.
    std::vector<Vector3> waypoints;
    std::vector<Vector3> points;
    std::vector<float> lengths;
    int resolution = 10;
    bool catmullRom = true;
    Vector3 shakeStrength;
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;

    // Sequences.
    std::vector<SequenceEntry> children;
    float lastPlacedStart = 0;
};

}  // namespace engine
