#pragma once
// Owns the pool of tweens and steps them once per frame in FrameStage::Tweens. Slots are reused,
// so a running game allocates nothing per frame for its tweens. A tween takes its first step in
// the first tween stage after it was made (a tween made during Update moves in that same frame).
#include <cstdint>
#include <functional>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenSlot.h"

namespace engine {

class Component;
class Transform;

class TweenManager {
public:
    // Advances every tween by its frame time (scaled or unscaled).
    static void Step();

    // Tweens running on their own (parts of a sequence are counted with it).
    static int ActiveCount();
    // Slots made so far, in use or free.
    static int PoolSize();

    // Ends every tween that targets this component (or, for a Transform, drives it).
    static int Kill(const Component* target, bool complete = false);
    static int KillAll(bool complete = false);

    // Value tweens through a getter and a setter. The start value is read from the getter when
    // the tween starts; `target`, if given, is the object the tween lives as long as.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration, Component* target = nullptr);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                    Vector2 to, float duration, Component* target = nullptr);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    Vector3 to, float duration, Component* target = nullptr);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                    float duration, Component* target = nullptr);

    // For the shortcuts: a fresh tween of a kind driving a transform, and its slot.
    static Tween Create(TweenKind kind, float duration, Transform* transform);
    static TweenSlot& SlotOf(const Tween& t);

private:
    friend class Tween;
    friend class Sequence;
    static std::uint32_t Alloc(TweenKind kind, float duration, bool topLevel);
    static TweenSlot* Find(std::uint32_t index, std::uint32_t generation);
    static TweenSlot& At(std::uint32_t index);
    static Tween HandleOf(std::uint32_t index);
    static void CompleteNow(TweenSlot& t);
    // The component a tween lives as long as (its transform, if any, counts too).
    static void SetTargetOf(TweenSlot& t, Component* target);
};

}  // namespace engine
