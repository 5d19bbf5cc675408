#pragma once
// Tweens placed on one timeline: appended one after another, joined to run beside the last one,
// inserted at a time, with waits and callbacks between them. A tween placed in a sequence stops
// running on its own; the sequence drives it, on the sequence's own (scaled or unscaled) time.
// Each part keeps its own ease; the timeline itself runs evenly (an ease set on it is ignored).
#include <functional>

#include "engine/anim/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;
    // A new empty sequence; it starts on the next tween step, like any tween.
    static Sequence Create();

    // After everything placed so far.
    Sequence& Append(Tween t);
    // At the same start as the tween placed last (at 0 when nothing was placed yet).
    Sequence& Join(Tween t);
    // At `atSeconds` from the sequence's start.
    Sequence& Insert(float atSeconds, Tween t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetUpdate(bool unscaledTime) {
        Tween::SetUpdate(unscaledTime);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& SetTarget(Component* target) {
        Tween::SetTarget(target);
        return *this;
    }

private:
    friend class TweenManager;
    Sequence(std::uint32_t index, std::uint32_t generation) : Tween(index, generation) {}
    bool Place(float at, Tween t, bool advancesEnd);
};

}  // namespace engine
