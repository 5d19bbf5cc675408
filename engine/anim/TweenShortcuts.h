#pragma once
// The tweens the game starts by name: moves, scales, rotations, paths and shakes of a
// transform, and fades, colours and fills of anything with a getter and a setter. Each returns
// a Tween handle to chain settings on: DOMove(t, p, 1).SetEase(Ease::Linear).SetUpdate(true).
// Every one of them dies with the object it drives.
#include <functional>
#include <span>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Component;
class Transform;

// Fast turns the shortest way; FastBeyond360 turns each Euler angle by the difference asked
// for, so (0, 720, 0) spins twice.
enum class RotateMode { Fast, FastBeyond360 };
enum class PathType { Linear, CatmullRom };

Tween DOMove(Transform* t, Vector3 to, float duration);
Tween DOMoveX(Transform* t, float to, float duration);
Tween DOMoveY(Transform* t, float to, float duration);
Tween DOMoveZ(Transform* t, float to, float duration);
Tween DOLocalMove(Transform* t, Vector3 to, float duration);
Tween DOLocalMoveX(Transform* t, float to, float duration);
Tween DOLocalMoveY(Transform* t, float to, float duration);
Tween DOLocalMoveZ(Transform* t, float to, float duration);

// Local scale.
Tween DOScale(Transform* t, Vector3 to, float duration);
Tween DOScale(Transform* t, float to, float duration);
Tween DOScaleX(Transform* t, float to, float duration);
Tween DOScaleY(Transform* t, float to, float duration);
Tween DOScaleZ(Transform* t, float to, float duration);

// Euler angles in degrees.
Tween DORotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 toEuler, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, Quaternion to, float duration);
Tween DOLocalRotateQuaternion(Transform* t, Quaternion to, float duration);

// From where the transform is when the tween starts, through every waypoint, at an even speed.
// A Catmull-Rom path is sampled with `resolution` points between each two waypoints.
Tween DOPath(Transform* t, std::span<const Vector3> waypoints, float duration,
             PathType type = PathType::Linear, int resolution = 10);
Tween DOLocalPath(Transform* t, std::span<const Vector3> waypoints, float duration,
                  PathType type = PathType::Linear, int resolution = 10);

// Jitters the local position around where it is when the shake starts, and ends exactly there.
// `vibrato` offsets per second; each turns about half round from the last, up to `randomness`
// degrees off; with fadeOut they weaken to nothing. Draws from engine::Random.
Tween DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);

// A float through a getter and a setter, living as long as `target`.
Tween DOFloat(Component* target, std::function<float()> getter, std::function<void(float)> setter,
              float to, float duration);
// An alpha value (a group's alpha, a sound's volume): like DOFloat.
Tween DOFade(Component* target, std::function<float()> getter, std::function<void(float)> setter,
             float to, float duration);
// Only the alpha of a colour, leaving red, green and blue as they are at each step.
Tween DOFadeColor(Component* target, std::function<Color()> getter,
                  std::function<void(Color)> setter, float toAlpha, float duration);
Tween DOColor(Component* target, std::function<Color()> getter, std::function<void(Color)> setter,
              Color to, float duration);
// An image's fill amount; the end value is kept within [0, 1].
Tween DOFillAmount(Component* target, std::function<float()> getter,
                   std::function<void(float)> setter, float to, float duration);
// Ends every tween driving or living on `target`; how many there were.
int DOKill(Component* target, bool complete = false);

// A 2D value such as an anchored position.
Tween DOVector2(Component* target, std::function<Vector2()> getter,
                std::function<void(Vector2)> setter, Vector2 to, float duration);

}  // namespace engine
