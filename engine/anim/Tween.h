#pragma once
// A handle to a running tween. Tweens live in a pool owned by TweenManager; a handle names one
// use of a pooled slot, so a handle kept after its tween ended (completed, killed, or died with
// its target) answers "not active" and ignores every call instead of steering a stranger.
#include <cstdint>
#include <functional>

#include "engine/anim/Ease.h"

namespace engine {

class Component;
struct TweenSlot;

class Tween {
public:
    Tween() = default;

    // Running, waiting in its delay, or paused; false once it ended or was killed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }

    // The curve over the tween's duration (OutQuad unless set).
    Tween& SetEase(Ease ease);
    // Seconds to wait before starting; the start value is read when the wait ends.
    Tween& SetDelay(float seconds);
    // true: runs on unscaled time, so it keeps going while the game's time scale is 0.
    Tween& SetUpdate(bool unscaledTime);
    // Runs once when the tween reaches its end (or is killed with complete = true).
    Tween& OnComplete(std::function<void()> callback);
    // The tween dies, without completing, when this component or its object is destroyed.
    Tween& SetTarget(Component* target);

    void Pause();
    void Play();
    // Ends the tween now. With complete = true the end value is applied and the completion
    // callback runs (for a sequence: every part to its end, in order); without, it just stops.
    void Kill(bool complete = false);

    float Duration() const;
    float Delay() const;
    // Seconds since it was created, its delay included.
    float Elapsed() const;
    Ease ease() const;
    bool unscaled() const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
    TweenSlot* Slot() const;

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0: no tween
};

}  // namespace engine
