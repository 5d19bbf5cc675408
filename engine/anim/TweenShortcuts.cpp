/*
 * Builds tweens by choosing a kind, taking a slot from TweenManager and writing the end value and
 * settings into it. The transform functions go through a few private helpers that check their
 * input, create the tween and fill its slot; the getter and setter functions pass straight to
 * TweenManager::To. Nothing moves here: the start value is read later, when the manager starts the
 * tween. A refused request gives back an empty Tween, and a slot is touched only after IsActive()
 * has confirmed the handle.
 */
#include "engine/anim/TweenShortcuts.h"

#include <cmath>

#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// A value that is not a number would poison the transform for good: refuse it up front.
bool Finite(Vector3 v) {
    // isfinite is false for infinities as well as for NaN, and one bad component refuses the whole
    // vector.
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    Log::Warning("Tween: refused an end value that is not a number");
    return false;
}

// Shared by moves, scales and component-wise turns: the three numbers land in toF, and `axis` says
// which of them counts, with -1 for all three. The check comes before Create, so a refused value
// never takes a slot.
Tween Vector(TweenKind kind, Transform* t, Vector3 to, float duration, int axis = -1) {
    if (!Finite(to)) return Tween();
    Tween tw = TweenManager::Create(kind, duration, t);
    if (!tw.IsActive()) return tw;
    TweenSlot& s = TweenManager::SlotOf(tw);
    s.toF[0] = to.x;
    s.toF[1] = to.y;
    s.toF[2] = to.z;
    s.axis = axis;
    return tw;
}

// Puts a single number where Vector expects a whole one: OnAxis(1, 5) is (0, 5, 0). The zeros are
// only fillers, so the same axis must be passed on to Vector, or they would count as end values. A
// NaN still sits in its own component, where Finite finds it.
Vector3 OnAxis(int axis, float v) {
    return {axis == 0 ? v : 0, axis == 1 ? v : 0, axis == 2 ? v : 0};
}

Tween Rotate(bool local, Transform* t, Vector3 toEuler, float duration, RotateMode mode) {
    if (!Finite(toEuler)) return Tween();
    // The angles stay plain degrees in toF here, so a turn of 720 keeps its two rounds. As a
    // quaternion, (0, 720, 0) is the same orientation as no turn at all, which is why the other
    // branch can only go the shortest way.
    if (mode == RotateMode::FastBeyond360)
        return Vector(local ? TweenKind::LocalEulerAngles : TweenKind::EulerAngles, t, toEuler,
                      duration);
    Tween tw =
        TweenManager::Create(local ? TweenKind::LocalRotation : TweenKind::Rotation, duration, t);
    if (tw.IsActive()) TweenManager::SlotOf(tw).toQ = Quaternion::Euler(toEuler);
    return tw;
}

// Every waypoint is checked before a slot is taken, so one bad point refuses the whole path. An
// empty span passes the loop and still asks for a tween, with no waypoints in it.
Tween Path(TweenKind kind, Transform* t, std::span<const Vector3> waypoints, float duration,
           PathType type, int resolution) {
    for (Vector3 w : waypoints)
        if (!Finite(w)) return Tween();
    Tween tw = TweenManager::Create(kind, duration, t);
    if (!tw.IsActive()) return tw;
    TweenSlot& s = TweenManager::SlotOf(tw);
    // Copies the points, since a span owns nothing and the caller's array may be gone by the time
    // the tween starts. assign also reuses the capacity left in the slot.
    s.waypoints.assign(waypoints.begin(), waypoints.end());
    s.catmullRom = type == PathType::CatmullRom;
    // At least one sample per stretch: 0 or a negative count becomes 1.
    s.resolution = resolution < 1 ? 1 : resolution;
    return tw;
}

}  // namespace

Tween DOMove(Transform* t, Vector3 to, float duration) {
    return Vector(TweenKind::Position, t, to, duration);
}
Tween DOMoveX(Transform* t, float to, float duration) {
    return Vector(TweenKind::Position, t, OnAxis(0, to), duration, 0);
}
Tween DOMoveY(Transform* t, float to, float duration) {
    return Vector(TweenKind::Position, t, OnAxis(1, to), duration, 1);
}
Tween DOMoveZ(Transform* t, float to, float duration) {
    return Vector(TweenKind::Position, t, OnAxis(2, to), duration, 2);
}
Tween DOLocalMove(Transform* t, Vector3 to, float duration) {
    return Vector(TweenKind::LocalPosition, t, to, duration);
}
Tween DOLocalMoveX(Transform* t, float to, float duration) {
    return Vector(TweenKind::LocalPosition, t, OnAxis(0, to), duration, 0);
}
Tween DOLocalMoveY(Transform* t, float to, float duration) {
    return Vector(TweenKind::LocalPosition, t, OnAxis(1, to), duration, 1);
}
Tween DOLocalMoveZ(Transform* t, float to, float duration) {
    return Vector(TweenKind::LocalPosition, t, OnAxis(2, to), duration, 2);
}

Tween DOScale(Transform* t, Vector3 to, float duration) {
    return Vector(TweenKind::LocalScale, t, to, duration);
}
Tween DOScale(Transform* t, float to, float duration) {
    // Uniform scale is a whole-vector tween with three equal ends, not an axis tween, so all three
    // components are driven.
    return Vector(TweenKind::LocalScale, t, {to, to, to}, duration);
}
Tween DOScaleX(Transform* t, float to, float duration) {
    return Vector(TweenKind::LocalScale, t, OnAxis(0, to), duration, 0);
}
Tween DOScaleY(Transform* t, float to, float duration) {
    return Vector(TweenKind::LocalScale, t, OnAxis(1, to), duration, 1);
}
Tween DOScaleZ(Transform* t, float to, float duration) {
    return Vector(TweenKind::LocalScale, t, OnAxis(2, to), duration, 2);
}

Tween DORotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode) {
    return Rotate(false, t, toEuler, duration, mode);
}
Tween DOLocalRotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode) {
    return Rotate(true, t, toEuler, duration, mode);
}
Tween DORotateQuaternion(Transform* t, Quaternion to, float duration) {
    Tween tw = TweenManager::Create(TweenKind::Rotation, duration, t);
    // Only the direction of the quaternion matters for a rotation, so one of length 2 is brought
    // to length 1 before it is stored as the end.
    if (tw.IsActive()) TweenManager::SlotOf(tw).toQ = to.normalized();
    return tw;
}
Tween DOLocalRotateQuaternion(Transform* t, Quaternion to, float duration) {
    Tween tw = TweenManager::Create(TweenKind::LocalRotation, duration, t);
    if (tw.IsActive()) TweenManager::SlotOf(tw).toQ = to.normalized();
    return tw;
}

Tween DOPath(Transform* t, std::span<const Vector3> waypoints, float duration, PathType type,
             int resolution) {
    return Path(TweenKind::Path, t, waypoints, duration, type, resolution);
}
Tween DOLocalPath(Transform* t, std::span<const Vector3> waypoints, float duration, PathType type,
                  int resolution) {
    return Path(TweenKind::LocalPath, t, waypoints, duration, type, resolution);
}

Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    // The braces make a Vector3, which picks the overload below; its checks and limits then serve
    // both forms.
    return DOShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, randomness,
                           fadeOut);
}
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    // Randomness is tested before the clamp further down, because NaN has no order to clamp by. A
    // bad strength logs a warning through Finite, while a bad randomness is refused silently.
    if (!Finite(strength) || !std::isfinite(randomness)) return Tween();
    Tween tw = TweenManager::Create(TweenKind::Shake, duration, t);
    if (!tw.IsActive()) return tw;
    TweenSlot& s = TweenManager::SlotOf(tw);
    s.shakeStrength = strength;
    // Keeps the settings in range: a vibrato of 0 becomes 1 offset per second, and a randomness of
    // 270 becomes 180 degrees.
    s.vibrato = vibrato < 1 ? 1 : vibrato;
    s.randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    s.fadeOut = fadeOut;
    return tw;
}

Tween DOFloat(Component* target, std::function<float()> getter, std::function<void(float)> setter,
              float to, float duration) {
    return TweenManager::To(std::move(getter), std::move(setter), to, duration, target);
}
Tween DOFade(Component* target, std::function<float()> getter, std::function<void(float)> setter,
             float to, float duration) {
    return TweenManager::To(std::move(getter), std::move(setter), to, duration, target);
}
Tween DOFadeColor(Component* target, std::function<Color()> getter,
                  std::function<void(Color)> setter, float toAlpha, float duration) {
    // The getter is copied into both lambdas rather than moved, as each needs its own.
    auto get = [getter] { return getter().a; };
    auto set = [getter, setter](float a) {
        // Reads the colour afresh on each step instead of keeping the one from the start, so a
        // change of red, green or blue made elsewhere meanwhile is not overwritten. Both callables
        // must therefore stay usable for as long as the tween runs.
        Color c = getter();
        c.a = a;
        setter(c);
    };
    // Naming the std::function types selects the float overload of To.
    return TweenManager::To(std::function<float()>(get), std::function<void(float)>(set), toAlpha,
                            duration, target);
}
Tween DOColor(Component* target, std::function<Color()> getter, std::function<void(Color)> setter,
              Color to, float duration) {
    return TweenManager::To(std::move(getter), std::move(setter), to, duration, target);
}
Tween DOFillAmount(Component* target, std::function<float()> getter,
                   std::function<void(float)> setter, float to, float duration) {
    // Limits the end value only: asking for 1.5 tweens to 1.
    return TweenManager::To(std::move(getter), std::move(setter), Mathf::Clamp01(to), duration,
                            target);
}
int DOKill(Component* target, bool complete) {
    return TweenManager::Kill(target, complete);
}

Tween DOVector2(Component* target, std::function<Vector2()> getter,
                std::function<void(Vector2)> setter, Vector2 to, float duration) {
    return TweenManager::To(std::move(getter), std::move(setter), to, duration, target);
}

}  // namespace engine
